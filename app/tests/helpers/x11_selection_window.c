/* A bare X11 window without accessibility that owns the PRIMARY selection, as a terminal
 * does after the user selected text in it, for the capture tests.
 *   x11_selection_window X Y [TEXT]
 * Maps a 300 x 120 window at (X, Y) that names its process, owns PRIMARY with TEXT (UTF-8)
 * when given, prints "ready", and serves the selection. A line "select TEXT" on its standard
 * input selects TEXT anew (answered with "selected"); it runs until its input closes. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char selection[4200];

static void own(Display* display, Window window)
{
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
    XFlush(display);
}

static void answer(Display* display, XSelectionRequestEvent* request)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    XSelectionEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.type = SelectionNotify;
    reply.requestor = request->requestor;
    reply.selection = request->selection;
    reply.target = request->target;
    reply.time = request->time;
    reply.property = request->property ? request->property : request->target;
    if (request->target == utf8) {
        XChangeProperty(display, request->requestor, reply.property, utf8, 8, PropModeReplace,
                        (unsigned char*)selection, (int)strlen(selection));
    } else if (request->target == targets) {
        Atom offered[2] = {targets, utf8};
        XChangeProperty(display, request->requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        (unsigned char*)offered, 2);
    } else {
        reply.property = None;
    }
    XSendEvent(display, request->requestor, False, NoEventMask, (XEvent*)&reply);
    XFlush(display);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: x11_selection_window X Y [TEXT]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), atoi(argv[1]), atoi(argv[2]), 300,
                                        120, 0, BlackPixel(display, screen), WhitePixel(display, screen));
    long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char*)&pid, 1);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    if (argc > 3) {
        snprintf(selection, sizeof selection, "%s", argv[3]);
        own(display, window);
    }
    printf("ready\n");
    fflush(stdout);

    char line[4200];
    size_t filled = 0;
    for (;;) {
        struct pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest) answer(display, &event.xselectionrequest);
        }
        poll(sources, 2, -1);
        if (sources[1].revents) {
            const ssize_t count = read(STDIN_FILENO, line + filled, sizeof line - 1 - filled);
            if (count <= 0) return 0;
            filled += (size_t)count;
            line[filled] = 0;
            char* end = strchr(line, '\n');
            if (end) {
                *end = 0;
                if (strncmp(line, "select ", 7) == 0) {
                    snprintf(selection, sizeof selection, "%s", line + 7);
                    own(display, window);
                    printf("selected\n");
                    fflush(stdout);
                }
                filled = 0;
            } else if (filled >= sizeof line - 1) {
                filled = 0;
            }
        }
    }
}
