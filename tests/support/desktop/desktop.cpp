#include "desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

namespace testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options)
{
    int in[2], out[2] = {-1, -1};
    // Both pipes are close-on-exec, so only the ends duplicated onto stdin and stdout survive into
    // the executed program.
    if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (options.captureOutput && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The child leads its own process group, set on both sides so it holds whichever side runs
        // first. terminate signals the whole group through -pid_.
        setpgid(0, 0);
        dup2(in[0], STDIN_FILENO);
        if (options.captureOutput) dup2(out[1], STDOUT_FILENO);
        for (const std::string& name : options.unsetEnv) unsetenv(name.c_str());
        for (const std::string& entry : options.setEnv) {
            const size_t equals = entry.find('=');
            // Entries have the form NAME=VALUE, and the text after the first '=' is the value.
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        // Exit 126 marks a working directory that could not be entered, and 127 a program that
        // could not be executed.
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    close(in[0]);
    input_ = in[1];
    if (options.captureOutput) {
        close(out[1]);
        output_ = out[0];
    }
}

ChildProcess::~ChildProcess()
{
    // Closing the input first lets a child that reads stdin see end of file and exit within the
    // 300 ms wait before it is terminated.
    if (input_ >= 0) close(input_);
    if (!wait(300ms)) terminate();
    if (output_ >= 0) close(output_);
}

void ChildProcess::terminate()
{
    // Nothing is left to do once wait has collected an exit code.
    if (exitCode_) return;
    // Sends SIGTERM to the group with 2 s to exit, then SIGKILL if it is still running.
    kill(-pid_, SIGTERM);
    if (!wait(2000ms)) {
        kill(-pid_, SIGKILL);
        wait(5000ms);
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lines already buffered are returned before reading more. A partial line stays in
        // pending_ for the next call.
        const size_t newline = pending_.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (output_ < 0 || left.count() <= 0) return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        // A timeout, a poll error or end of file all give nullopt, leaving any partial line
        // buffered.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t count = read(output_, buffer, sizeof buffer);
        if (count <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<size_t>(count));
    }
}

bool ChildProcess::writeLine(const std::string& line)
{
    const std::string data = line + "\n";
    return input_ >= 0 && write(input_, data.data(), data.size()) == static_cast<ssize_t>(data.size());
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    if (exitCode_) return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A death by signal is reported as 128 plus the signal number, so SIGTERM gives 143.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

PrivateDesktop::PrivateDesktop()
{
    const std::string screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
    // With -displayfd 1, Xvfb prints the display number it picks on standard output, which is read
    // back as its first line.
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    std::optional<std::string> number = server_->readLine(10s);
    if (!number || number->empty()) throw std::runtime_error("Xvfb did not start");
    setenv("DISPLAY", (":" + *number).c_str(), 1);

    // The accessibility bus launcher keeps the desktop's accessibility switch in the user's
    // settings, which every session of the user reads: kept in memory, the switch is this
    // desktop's own, and the user's own setting stays as it was.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // With --print-address=1, dbus-daemon writes the bus address to standard output, which is read
    // back as its first line.
    bus_.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"});
    std::optional<std::string> address = bus_->readLine(10s);
    if (!address || address->empty()) throw std::runtime_error("dbus-daemon did not start");
    setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    // Both toolkits must talk to the accessibility bus of this session only.
    unsetenv("AT_SPI_BUS_ADDRESS");
    unsetenv("NO_AT_BRIDGE");
}

PrivateDesktop::~PrivateDesktop()
{
    if (bus_) bus_->terminate();
    if (server_) server_->terminate();
}

FakeNotificationArea::FakeNotificationArea()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("no X display for the notification area");
    display_ = display;
    const Window root = DefaultRootWindow(display);
    // A 1x1 window that only serves to own the tray selection; it is never mapped.
    window_ = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(display, selection, window_, CurrentTime);
    // Announce the new manager, as a tray does.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(display, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    // data.l holds the timestamp, the selection atom and the new owner window, in that order.
    event.xclient.data.l[1] = static_cast<long>(selection);
    event.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display, root, False, StructureNotifyMask, &event);
    // Flushes the ownership change and the announcement to the server before the constructor
    // returns.
    XSync(display, False);
}

FakeNotificationArea::~FakeNotificationArea()
{
    auto* display = static_cast<Display*>(display_);
    XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

void movePointer(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    // Through the input devices, as a mouse would: a bare warp sends no device motion.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

void glidePointer(int x, int y, int steps)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    Window root = 0, child = 0;
    int fromX = x, fromY = y, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &fromX, &fromY, &windowX, &windowY, &buttons);
    for (int step = 1; step <= steps; ++step) {
        // Each step moves step/steps of the way in integer arithmetic, so the last step lands
        // exactly on (x, y). From 0 to 100 in 4 steps gives 25, 50, 75 and 100.
        XTestFakeMotionEvent(display, -1, fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps,
                             CurrentTime);
        XSync(display, False);
        if (step < steps) std::this_thread::sleep_for(15ms);
    }
    XCloseDisplay(display);
}

std::optional<ScreenRect> mappedWindowRect(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    std::optional<ScreenRect> rect;
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    // Only a viewable window gets a rectangle: its origin translated to root coordinates, with its
    // own width and height.
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        rect = ScreenRect{x, y, attributes.width, attributes.height};
    XCloseDisplay(display);
    return rect;
}

namespace {

void fakeKey(KeySym keysym, std::initializer_list<bool> downs)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    // Each entry of downs is one press or release of the same key; tapKey passes both.
    for (bool down : downs) XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace

void holdShift(bool down) { fakeKey(XK_Shift_L, {down}); }

void tapKey(unsigned long keysym) { fakeKey(keysym, {true, false}); }

bool clickFirstButton(int clicks)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    // Returns false only when no display connection opens.
    return true;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is checked every 10 ms. The function returns false only after a failed check
    // made at or past the deadline.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

}  // namespace testsupport
