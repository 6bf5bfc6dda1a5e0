/* A GTK 3 window that shows one line of text, for the capture tests.
 *   gtk_text_window TEXT X Y [TITLE]
 * Shows TEXT in a 48 px font in an undecorated window at (X, Y); once drawn it prints
 *   char INDEX CX CY
 * for every character (the centre of its box in X11 screen pixels), then "ready", and runs
 * until its standard input closes. */
#include "gtk_test_window.h"

static GtkWidget* label;

static void reportLabel(void)
{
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
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if (argc < 4) {
        fprintf(stderr, "usage: gtk_text_window TEXT X Y [TITLE]\n");
        return 2;
    }
    GtkWidget* window = newTestWindow(argc > 4 ? argv[4] : "capture test text", argv[2], argv[3],
                                      "label { font-size: 48px; padding: 20px; }");
    label = gtk_label_new(argv[1]);
    gtk_label_set_selectable(GTK_LABEL(label), FALSE);
    gtk_container_add(GTK_CONTAINER(window), label);
    return runTestWindow(window, label, reportLabel);
}
