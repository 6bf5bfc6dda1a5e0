/* A GTK 3 window whose text view lies in a notebook with hidden tabs, as in tabbed editors
 * (the notebook's accessible extents are then invalid), for the capture tests.
 *   gtk_notebook_window TEXT X Y
 * Once drawn it prints "char INDEX CX CY" for every character (the centre of its box in X11
 * screen pixels), then "ready", and runs until its standard input closes. */
#include "gtk_test_window.h"

static GtkWidget* view;

static void reportView(void)
{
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
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if (argc < 4) {
        fprintf(stderr, "usage: gtk_notebook_window TEXT X Y\n");
        return 2;
    }
    GtkWidget* window = newTestWindow("capture test notebook", argv[2], argv[3], "textview { font-size: 40px; }");
    gtk_window_set_default_size(GTK_WINDOW(window), 700, 200);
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
    return runTestWindow(window, view, reportView);
}
