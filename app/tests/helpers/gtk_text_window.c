/* A GTK 3 window that shows one line of text, for the capture tests.
 *   gtk_text_window TEXT X Y [TITLE]
 * Shows TEXT in a 48 px font in an undecorated window at (X, Y); once drawn it prints
 *   char INDEX CX CY
 * for every character (the centre of its box in X11 screen pixels), then "ready", and runs
 * until its standard input closes. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static GtkWidget* label;

static gboolean report(gpointer unused)
{
    (void)unused;
    GdkWindow* window = gtk_widget_get_window(label);
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    /* The label has no window of its own: its layout offsets are in the toplevel's. */
    int layoutX = 0, layoutY = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(label), &layoutX, &layoutY);
    const int scale = gdk_window_get_scale_factor(window);
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
    const char* text = pango_layout_get_text(layout);
    int index = 0;
    for (const char* p = text; *p; p = g_utf8_next_char(p), ++index) {
        PangoRectangle box;
        pango_layout_index_to_pos(layout, (int)(p - text), &box);
        const int cx = originX + layoutX + PANGO_PIXELS(box.x + box.width / 2);
        const int cy = originY + layoutY + PANGO_PIXELS(box.y + box.height / 2);
        printf("char %d %d %d\n", index, cx * scale, cy * scale);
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
        fprintf(stderr, "usage: gtk_text_window TEXT X Y [TITLE]\n");
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_title(GTK_WINDOW(window), argc > 4 ? argv[4] : "capture test text");
    gtk_window_move(GTK_WINDOW(window), atoi(argv[2]), atoi(argv[3]));

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "label { font-size: 48px; padding: 20px; }", -1, NULL);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    label = gtk_label_new(argv[1]);
    gtk_label_set_selectable(GTK_LABEL(label), FALSE);
    gtk_container_add(GTK_CONTAINER(window), label);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect_after(label, "draw", G_CALLBACK(drawn), NULL);

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, G_IO_IN | G_IO_HUP | G_IO_ERR, inputClosed, NULL);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
