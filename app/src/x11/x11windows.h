#pragma once
// The X11 side of the desktop that the application needs beyond Qt: which top-level window lies
// under a screen point and which process owns it, finding a top-level window by its title and
// asking it to close. One connection per thread, opened on first use from $DISPLAY; without
// a display every call finds nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace x11 {

using WindowId = unsigned long;

struct ClientWindow {
    WindowId window = 0;
    int32_t pid = 0;  // _NET_WM_PID, 0 when the window does not say
};

// Closes the calling thread's connection; a thread that asked and ends calls it.
void closeThreadConnection();

// The client window (the one that carries _NET_WM_PID or WM_STATE) under the screen point.
std::optional<ClientWindow> clientWindowAt(int x, int y);

// Top-level client windows: the window manager's _NET_CLIENT_LIST, else the mapped children
// of the root window (no window manager, as under Xvfb).
std::vector<WindowId> topLevelWindows();

// The process that the window names (_NET_WM_PID), 0 when it names none.
int32_t windowPid(WindowId window);

// _NET_WM_NAME (UTF-8), else WM_NAME; empty when the window has none or is gone.
std::string windowTitle(WindowId window);

// The first top-level window whose title (UTF-8) matches.
std::optional<WindowId> findTopLevelWindow(const std::function<bool(const std::string&)>& titleMatches);
// The first top-level window whose title is exactly title (UTF-8).
std::optional<WindowId> findTopLevelWindow(const std::string& title);

// Asks the window to close (WM_DELETE_WINDOW when it takes part in that protocol, else the
// EWMH _NET_CLOSE_WINDOW request) and waits, at most timeout, until it is gone or unmapped.
// True when it went.
bool closeWindow(WindowId window, std::chrono::milliseconds timeout);

}  // namespace x11
