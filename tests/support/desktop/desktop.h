#pragma once
// A private desktop for GUI tests: an X server and a session bus of the test
// program's own, so that moving the pointer or asking the accessibility bus meets no other test
// that runs at the same time. Plus a small child-process handle for the programs the tests run.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using namespace std::chrono_literals;

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> setEnv;  // "NAME=value"
        std::vector<std::string> unsetEnv;
        std::string workDir;
        bool captureOutput = true;  // standard output readable with readLine; stderr inherited
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}
    ~ChildProcess();  // closes its input, then ends it and its process group if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // One line of its standard output (without the newline), nullopt at the end or timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Writes line and a newline to its standard input; false when it could not.
    bool writeLine(const std::string& line);
    // Its exit code (128 + signal), nullopt while it still runs after timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void terminate();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    std::optional<int> exitCode_;
};

class PrivateDesktop {
public:
    // Starts Xvfb and a session bus and points DISPLAY and DBUS_SESSION_BUS_ADDRESS of this
    // process (and so of every child started later) at them; settings (GSettings) are kept in
    // memory.
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    static constexpr int Width = 1280;
    static constexpr int Height = 1024;

private:
    std::optional<ChildProcess> server_;
    std::optional<ChildProcess> bus_;
};

// A notification area for the tests: owns the X server's system tray selection while it lives,
// so that toolkits see a tray (the icons that dock to it are never drawn).
class FakeNotificationArea {
public:
    FakeNotificationArea();
    ~FakeNotificationArea();
    FakeNotificationArea(const FakeNotificationArea&) = delete;
    FakeNotificationArea& operator=(const FakeNotificationArea&) = delete;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

// Moves the pointer on the X server, as a user would.
void movePointer(int x, int y);
// Moves the pointer to (x, y) as a hand moves a mouse: from where it is, in steps a few
// milliseconds apart.
void glidePointer(int x, int y, int steps = 6);

// Where a mapped window lies on the screen; nullopt when it is gone or not mapped.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<ScreenRect> mappedWindowRect(unsigned long window);

// Presses (down) or releases the left Shift key on the X server, as a user would.
void holdShift(bool down);

// Presses and releases the key that gives keysym (an X keysym: XK_Return, XK_Down...) on the X
// server, as a user would; the window with the server's input focus gets it.
void tapKey(unsigned long keysym);

// Presses and releases button 1 clicks times where the pointer is; false without a display.
bool clickFirstButton(int clicks);

// Polls condition every 10 ms until it holds or timeout passes.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace testsupport
