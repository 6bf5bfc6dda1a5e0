/* A GTK 3 window whose text view lies in a notebook with hidden tabs, as in tabbed editors
 * (the notebook's accessible extents are then invalid), for the capture tests.
 *   gtk_notebook_window TEXT X Y
 * Once drawn it prints "char INDEX CX CY" for every character (the centre of its box in X11
 * screen pixels), then "ready", and runs until its standard input closes. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static GtkWidget* view;

static gboolean report(gpointer unused)
{
    (void)unused;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GdkWindow* textWindow = gtk_text_view_get_window(GTK_TEXT_VIEW(view), GTK_TEXT_WINDOW_TEXT);
    int originX = 0, originY = 0;
    gdk_window_get_origin(textWindow, &originX, &originY);
    GtkTextIter iter;
    gtk_text_buffer_get_start_iter(buffer, &iter);
    for (int index = 0; !gtk_text_iter_is_end(&iter); gtk_text_iter_forward_char(&iter), ++index) {
        GdkRectangle box;
        gtk_text_view_get_iter_location(GTK_TEXT_VIEW(view), &iter, &box);
        int x = 0, y = 0;
        gtk_text_view_buffer_to_window_coords(GTK_TEXT_VIEW(view), GTK_TEXT_WINDOW_TEXT, box.x + box.width / 2,
                                              box.y + box.height / 2, &x, &y);
        printf("char %d %d %d\n", index, originX + x, originY + y);
    }
    printf("ready\n");
    fflush(stdout);
    return G_SOURCE_REMOVE;
}

static gboolean drawn(GtkWidget* widget, cairo_t* cr, gpointer unused)
{
    (void)widget;
    (void)cr;
    (void)unused;
    static gboolean once = FALSE;
    if (!once) {
        once = TRUE;
        g_timeout_add(100, report, NULL);
    }
    return FALSE;
}

static gboolean inputClosed(GIOChannel* channel, GIOCondition condition, gpointer unused)
{
    (void)unused;
    gchar buffer[256];
    gsize count = 0;
    if (condition & (G_IO_HUP | G_IO_ERR) ||
        g_io_channel_read_chars(channel, buffer, sizeof buffer, &count, NULL) != G_IO_STATUS_NORMAL || count == 0) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if (argc < 4) {
        fprintf(stderr, "usage: gtk_notebook_window TEXT X Y\n");
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_title(GTK_WINDOW(window), "capture test notebook");
    gtk_window_move(GTK_WINDOW(window), atoi(argv[2]), atoi(argv[3]));
    gtk_window_set_default_size(GTK_WINDOW(window), 700, 200);

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "textview { font-size: 40px; }", -1, NULL);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GtkWidget* notebook = gtk_notebook_new();
    gtk_notebook_set_show_tabs(GTK_NOTEBOOK(notebook), FALSE);
    gtk_notebook_set_show_border(GTK_NOTEBOOK(notebook), FALSE);
    GtkWidget* scrolled = gtk_scrolled_window_new(NULL, NULL);
    view = gtk_text_view_new();
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), argv[1], -1);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), scrolled, gtk_label_new("page"));
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), notebook, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect_after(view, "draw", G_CALLBACK(drawn), NULL);

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, G_IO_IN | G_IO_HUP | G_IO_ERR, inputClosed, NULL);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
