#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstring>
#include <thread>

namespace x11 {

namespace {

// A window can vanish between two requests; such errors are expected and must not end the
// program, so this connection's errors are ignored and every answer is checked instead.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// One connection per thread (the capture control asks from a thread of its own). A forked
// child must not talk over its parent's socket, so it opens its own (the inherited one is left
// alone).
struct Connection {
    Display* display = nullptr;
    pid_t owner = 0;
};
thread_local Connection connection;

Display* display()
{
    if (connection.owner != getpid()) {
        connection.owner = getpid();
        connection.display = XOpenDisplay(nullptr);
        if (connection.display) XSetErrorHandler(ignoreErrors);
    }
    return connection.display;
}

Atom atom(const char* name) { return XInternAtom(display(), name, False); }

// The property's items (format 8, 32 as long) up to a bounded length; empty when missing.
template <typename T>
std::vector<T> property(WindowId window, Atom name, Atom type, long maxItems = 4096)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<T> items;
    if (XGetWindowProperty(display(), window, name, 0, maxItems, False, type, &actualType, &actualFormat, &count,
                           &remaining, &data) == Success &&
        data && actualType == type && actualFormat == int(sizeof(T) == 1 ? 8 : 32)) {
        const T* first = reinterpret_cast<const T*>(data);
        items.assign(first, first + count);
    }
    if (data) XFree(data);
    return items;
}

bool hasProperty(WindowId window, Atom name)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display(), window, name, 0, 0, False, AnyPropertyType, &actualType,
                                    &actualFormat, &count, &remaining, &data) == Success &&
                 actualType != None;
    if (data) XFree(data);
    return found;
}

bool isMapped(WindowId window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display(), window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

void closeThreadConnection()
{
    if (connection.display && connection.owner == getpid()) XCloseDisplay(connection.display);
    connection = Connection{};
}

int32_t windowPid(WindowId window)
{
    if (!display()) return 0;
    auto pid = property<long>(window, atom("_NET_WM_PID"), XA_CARDINAL, 1);
    return pid.empty() ? 0 : static_cast<int32_t>(pid[0]);
}

std::optional<ClientWindow> clientWindowAt(int x, int y)
{
    if (!display()) return std::nullopt;
    const Window root = DefaultRootWindow(display());
    const Atom pidAtom = atom("_NET_WM_PID");
    const Atom stateAtom = atom("WM_STATE");
    // Descend from the root through the mapped windows that contain the point: the first one
    // that names its process (or is a managed client) is the application's window. A window
    // manager's frame lies in between and names nothing.
    Window parent = root;
    for (int depth = 0; depth < 16; ++depth) {
        int childX = 0, childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display(), root, parent, x, y, &childX, &childY, &child) || child == None)
            return std::nullopt;
        if (hasProperty(child, pidAtom) || hasProperty(child, stateAtom)) return ClientWindow{child, windowPid(child)};
        parent = child;
    }
    return std::nullopt;
}

std::vector<WindowId> topLevelWindows()
{
    std::vector<WindowId> windows;
    if (!display()) return windows;
    const Window root = DefaultRootWindow(display());
    for (long window : property<long>(root, atom("_NET_CLIENT_LIST"), XA_WINDOW)) windows.push_back(window);
    if (!windows.empty()) return windows;

    Window rootReturn = None, parentReturn = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display(), root, &rootReturn, &parentReturn, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            if (isMapped(children[i])) windows.push_back(children[i]);
    }
    if (children) XFree(children);
    return windows;
}

std::string windowTitle(WindowId window)
{
    if (!display()) return {};
    auto name = property<char>(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    if (name.empty()) name = property<char>(window, XA_WM_NAME, XA_STRING);
    return std::string(name.begin(), name.end());
}

std::optional<WindowId> findTopLevelWindow(const std::function<bool(const std::string&)>& titleMatches)
{
    for (WindowId window : topLevelWindows())
        if (titleMatches(windowTitle(window))) return window;
    return std::nullopt;
}

std::optional<WindowId> findTopLevelWindow(const std::string& title)
{
    return findTopLevelWindow([&](const std::string& candidate) { return candidate == title; });
}

bool closeWindow(WindowId window, std::chrono::milliseconds timeout)
{
    if (!display()) return false;
    const Window root = DefaultRootWindow(display());
    const Atom deleteWindow = atom("WM_DELETE_WINDOW");

    Atom* protocols = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(display(), window, &protocols, &count)) {
        for (int i = 0; i < count; ++i) takesDelete |= protocols[i] == deleteWindow;
        XFree(protocols);
    }

    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    if (takesDelete) {
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display(), window, False, NoEventMask, &event);
    } else {
        event.xclient.message_type = atom("_NET_CLOSE_WINDOW");
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;  // source: a pager or other direct user action
        XSendEvent(display(), root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XFlush(display());

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!isMapped(window)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !isMapped(window);
}

}  // namespace x11
