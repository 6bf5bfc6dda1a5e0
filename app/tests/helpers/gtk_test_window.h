/* What the GTK test windows share: an undecorated window at a given place with a style for its
 * text, a report of every character's centre once the text has been drawn ("char INDEX CX CY"
 * lines in X11 screen pixels, then "ready"), and an end when standard input closes. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

/* Prints one "char INDEX CX CY" line per character. */
typedef void (*ReportCharacters)(void);

static ReportCharacters reportCharacters;

static gboolean report(gpointer unused)
{
    (void)unused;
    reportCharacters();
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

/* An undecorated top-level window at (x, y), its text styled by css. */
static GtkWidget* newTestWindow(const char* title, const char* x, const char* y, const char* css)
{
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_move(GTK_WINDOW(window), atoi(x), atoi(y));
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, NULL);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return window;
}

/* Shows the window and runs until standard input closes; reports once text has been drawn. */
static int runTestWindow(GtkWidget* window, GtkWidget* text, ReportCharacters reporter)
{
    reportCharacters = reporter;
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect_after(text, "draw", G_CALLBACK(drawn), NULL);
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, G_IO_IN | G_IO_HUP | G_IO_ERR, inputClosed, NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
