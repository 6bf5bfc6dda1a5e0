// The staged program started as a user starts it: directly on an X display (as root the web
// engine's sandbox goes off with one line), and in a Wayland session under weston's headless
// back end, with XWayland (runs on xcb; on Wayland when the user says so) and without it (on
// Wayland, capture off with one line). Capture through XWayland runs under weston nested in the
// private X server, whose pointer then is weston's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include <testsupport.h>

#include <QWebEngineView>

#include "appsupport.h"
#include "formmain.h"
#include "startup/environment.h"
#include "x11/x11windows.h"

// After Qt's headers: Xlib defines names that Qt uses.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace apptest;

namespace {

constexpr const char* MainTitle = "Zuvan码电子字典";

std::vector<std::string> fullStubs()
{
    return {stubDir() + "/libPelmo.so", stubDir() + "/libKodrin.so", stubDir() + "/libPronounce.so"};
}

std::string uniqueNamespace(const char* scenario) { return std::string("session-") + scenario + "-" + std::to_string(getpid()); }

// The program of a stage folder, with the registry beside it and its standard error on the pipe
// that readLine reads.
std::unique_ptr<ChildProcess> startProgram(const std::string& stage, const std::string& space, std::vector<std::string> setEnv,
                                           std::vector<std::string> unsetEnv)
{
    ChildProcess::Options options;
    options.workDir = stage;
    options.unsetEnv = std::move(unsetEnv);
    options.unsetEnv.push_back("LD_LIBRARY_PATH");
    options.setEnv = std::move(setEnv);
    for (std::string variable : {"ZUV_NAMESPACE=" + space, std::string("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"),
                                 "ZUV_REGISTRY=" + stage + "/registry.reg"})
        options.setEnv.push_back(variable);
    return std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>&1", stage + "/Zuvdex"}, options);
}

// Every line the program writes within the time.
std::vector<std::string> linesWithin(ChildProcess& program, std::chrono::milliseconds time)
{
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (std::optional<std::string> line = program.readLine(left)) lines.push_back(*line);
    }
    return lines;
}

// An X display of its own connection: the mapped window of the process with this title, at any
// depth (a window manager puts client windows into frames).
class XDisplay {
public:
    explicit XDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str()))
    {
        // Windows come and go while the tree is walked: a window gone meanwhile is no error.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XDisplay()
    {
        if (display_) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }

    std::optional<Window> mappedWindow(pid_t pid, const std::string& title)
    {
        for (const auto& [window, rect] : mappedWindows(pid))
            if (property(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False)) == title) return window;
        return std::nullopt;
    }
    // Every mapped window of the process, with where it lies on the screen.
    std::map<Window, ScreenRect> mappedWindows(pid_t pid)
    {
        std::map<Window, ScreenRect> windows;
        collect(DefaultRootWindow(display_), pid, windows, 0);
        return windows;
    }
    // The window's X class (WM_CLASS: instance, class).
    std::pair<std::string, std::string> windowClass(Window window)
    {
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) return {};
        std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
        XFree(hint.res_name);
        XFree(hint.res_class);
        return names;
    }

private:
    std::string property(Window window, const char* name, Atom type)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False, type, &actual, &format,
                               &count, &after, &data) == Success &&
            data) {
            value.assign(reinterpret_cast<char*>(data), count * static_cast<size_t>(format / 8));
            XFree(data);
        }
        return value;
    }

    void collect(Window window, pid_t pid, std::map<Window, ScreenRect>& windows, int depth)
    {
        XWindowAttributes attributes{};
        const std::string pidBytes = property(window, "_NET_WM_PID", XA_CARDINAL);
        Window child = 0;
        int x = 0, y = 0;
        if (pidBytes.size() >= 4 && *reinterpret_cast<const uint32_t*>(pidBytes.data()) == static_cast<uint32_t>(pid) &&
            XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
            XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
            windows[window] = ScreenRect{x, y, attributes.width, attributes.height};
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (depth > 4 || !XQueryTree(display_, window, &root, &parent, &children, &count)) return;
        for (unsigned int i = 0; i < count; ++i) collect(children[i], pid, windows, depth + 1);
        if (children) XFree(children);
    }

    Display* display_;
};

// weston with XWayland, in a runtime folder of its own: on its headless back end, or nested in
// the private X server as a window of its own, where the X server's pointer is weston's.
class Weston {
public:
    static constexpr const char* Socket = "wayland-zuvdex-test";
    enum class Backend { Headless, NestedInX };
    static constexpr int NestedWidth = 1000;
    static constexpr int NestedHeight = 800;

    explicit Weston(Backend backend = Backend::Headless)
    {
        ::chmod(runtime_.path().c_str(), 0700);
        ChildProcess::Options options;
        options.setEnv = {"XDG_RUNTIME_DIR=" + runtime_.path()};
        options.unsetEnv = {"WAYLAND_DISPLAY"};
        if (backend == Backend::Headless) options.unsetEnv.push_back("DISPLAY");
        options.captureOutput = false;
        std::vector<std::string> command{"weston", "--xwayland", std::string("--socket=") + Socket, "--idle-time=0",
                                         "--log=" + runtime_.file("weston.log")};
        if (backend == Backend::Headless) {
            command.push_back("--backend=headless-backend.so");
        } else {
            command.push_back("--backend=x11-backend.so");
            command.push_back("--width=" + std::to_string(NestedWidth));
            command.push_back("--height=" + std::to_string(NestedHeight));
        }
        weston_.emplace(command, options);
        // weston names the X display it listens on in its log; XWayland itself starts with the
        // first X client.
        const std::regex listening("xserver listening on display (:[0-9]+)");
        waitFor(
            [&] {
                std::ifstream log(runtime_.file("weston.log"));
                std::stringstream text;
                text << log.rdbuf();
                std::smatch match;
                const std::string all = text.str();
                if (std::regex_search(all, match, listening)) display_ = match[1];
                return !display_.empty() && std::filesystem::exists(runtime_.file(Socket));
            },
            20s);
    }

    bool ready() const { return !display_.empty(); }
    const std::string& xDisplay() const { return display_; }
    // As a Wayland desktop sets it; Qt then prefers its Wayland platform.
    std::vector<std::string> sessionEnv() const
    {
        return {"XDG_RUNTIME_DIR=" + runtime_.path(), std::string("WAYLAND_DISPLAY=") + Socket, "XDG_SESSION_TYPE=wayland"};
    }

private:
    testsupport::TempDir runtime_;
    std::optional<ChildProcess> weston_;
    std::string display_;
};

// Rests the nested weston's pointer on a point of its output, through the private X server's
// pointer. weston's X11 back end takes the pointer's place only as it enters weston's window and
// follows relative motion after, so the pointer enters from outside each time.
void pointAtNested(const ScreenRect& westonWindow, QPoint point)
{
    movePointer(westonWindow.x + westonWindow.width + 10, westonWindow.y + westonWindow.height + 10);
    movePointer(westonWindow.x + point.x(), westonWindow.y + point.y());
}

bool showsMainWindowAccessibly(pid_t pid)
{
    return waitFor(
        [&] {
            for (const std::string& text : accessibleTexts(pid))
                if (text == MainTitle) return true;
            return false;
        },
        40s);
}

class Session : public DesktopSuite {};

TEST_F(Session, StartedDirectlyReachesTheMainWindowWithAnAsciiClass)
{
    TestStage stage(fullStubs());
    // As the user starts it: without the scripts' variable.
    auto program = startProgram(stage.dir(), uniqueNamespace("direct"), {}, {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"});
    XDisplay x(std::getenv("DISPLAY"));
    ASSERT_TRUE(x.open());
    std::optional<Window> window;
    ASSERT_TRUE(waitFor([&] { return (window = x.mappedWindow(program->pid(), MainTitle)).has_value(); }, 40s))
        << "no main window";
    EXPECT_EQ(x.windowClass(*window), std::make_pair(std::string("Zuvdex"), std::string("Zuvdex")));

    const std::vector<std::string> lines = linesWithin(*program, 1500ms);
    const auto notices = std::count(lines.begin(), lines.end(), std::string(startup::RootNotice));
    EXPECT_EQ(notices, ::geteuid() == 0 ? 1 : 0) << testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Sandboxing disabled by user.")), 0);
    EXPECT_FALSE(program->wait(0ms)) << "the program ended";
}

TEST_F(Session, WaylandSessionWithXWaylandRunsOnTheXServer)
{
    Weston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    TestStage stage(fullStubs());
    std::vector<std::string> env = weston.sessionEnv();
    env.push_back("DISPLAY=" + weston.xDisplay());
    // Connected first: XWayland ends when its last client goes, and the program's first
    // connection is a short probe.
    XDisplay x(weston.xDisplay());
    ASSERT_TRUE(x.open());
    auto program = startProgram(stage.dir(), uniqueNamespace("xwayland"), env, {"QT_QPA_PLATFORM"});

    std::optional<Window> window;
    ASSERT_TRUE(waitFor([&] { return (window = x.mappedWindow(program->pid(), MainTitle)).has_value(); }, 40s))
        << "no main window on the X display";
    EXPECT_TRUE(hasMapped(program->pid(), "libqxcb.so"));
    EXPECT_FALSE(hasMapped(program->pid(), "libqwayland-generic.so"));
    const std::vector<std::string> lines = linesWithin(*program, 1000ms);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(startup::NoCaptureNotice)), 0);
}

TEST_F(Session, CaptureThroughXWaylandShowsTheWordWindowBesideThePointer)
{
    Weston weston(Weston::Backend::NestedInX);
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    std::optional<ScreenRect> westonWindow;
    ASSERT_TRUE(waitFor(
        [&] {
            if (std::optional<x11::WindowId> window = x11::findTopLevelWindow("Weston Compositor - screen0"))
                westonWindow = mappedWindowRect(*window);
            return westonWindow.has_value();
        },
        10s))
        << "no weston window on the X server";
    std::vector<std::string> env = weston.sessionEnv();
    env.push_back("DISPLAY=" + weston.xDisplay());
    env.push_back("SDL_AUDIODRIVER=dummy");
    XDisplay x(weston.xDisplay());
    ASSERT_TRUE(x.open());
    pointAtNested(*westonWindow, {5, Weston::NestedHeight - 5});  // on the bare desktop while the program starts
    // The sample installation as it is staged: the word window is its libraries'.
    auto program = startProgram(testsupport::stageDir(), uniqueNamespace("capture"), env, {"QT_QPA_PLATFORM"});
    std::optional<Window> mainWindow;
    ASSERT_TRUE(waitFor([&] { return (mainWindow = x.mappedWindow(program->pid(), MainTitle)).has_value(); }, 40s))
        << "no main window on the X display";
    std::this_thread::sleep_for(1500ms);  // the web view's start-up

    // Shown after the main window, so that weston stacks it above wherever it put the main window
    // (weston places X11 windows itself; the helper reports where its characters are).
    GtkTextWindow text = showGtkText("我们学习汉字", 200, 300, {"GDK_BACKEND=x11", "DISPLAY=" + weston.xDisplay()});
    ASSERT_EQ(text.centres.size(), 6u);
    const QPoint xue = text.centres.at(2);
    pointAtNested(*westonWindow, xue);
    std::optional<ScreenRect> word;
    EXPECT_TRUE(waitFor(
        [&] {
            for (const auto& [window, rect] : x.mappedWindows(program->pid()))
                if (window != *mainWindow) word = rect;
            return word.has_value();
        },
        5s))
        << "no word window";
    if (word) {
        EXPECT_EQ(word->x, xue.x() + 10);
        EXPECT_EQ(word->y, xue.y() + 5);
    }
    EXPECT_FALSE(program->wait(0ms)) << "the program ended";
}

TEST_F(Session, WaylandChosenByTheUserIsKept)
{
    Weston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    TestStage stage(fullStubs());
    std::vector<std::string> env = weston.sessionEnv();
    env.push_back("DISPLAY=" + weston.xDisplay());
    env.push_back("QT_QPA_PLATFORM=wayland");
    auto program = startProgram(stage.dir(), uniqueNamespace("wayland"), env, {});

    EXPECT_TRUE(showsMainWindowAccessibly(program->pid())) << "no main window";
    EXPECT_TRUE(hasMapped(program->pid(), "libqwayland-generic.so"));
    EXPECT_FALSE(hasMapped(program->pid(), "libqxcb.so"));
    EXPECT_FALSE(program->wait(0ms)) << "the program ended";
}

TEST_F(Session, WaylandWithoutAnyXDisplayStartsWithCaptureOff)
{
    Weston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    TestStage stage(fullStubs());
    auto program = startProgram(stage.dir(), uniqueNamespace("waylandonly"), weston.sessionEnv(), {"DISPLAY", "QT_QPA_PLATFORM"});

    EXPECT_TRUE(showsMainWindowAccessibly(program->pid())) << "no main window";
    EXPECT_TRUE(hasMapped(program->pid(), "libqwayland-generic.so"));
    const std::vector<std::string> lines = linesWithin(*program, 1000ms);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(startup::NoCaptureNotice)), 1) << testing::PrintToString(lines);
    EXPECT_FALSE(program->wait(0ms)) << "the program ended";
}

TEST_F(Session, WaylandWithoutAnyXDisplayLooksCharactersUp)
{
    Weston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    testsupport::TempDir folder;
    writeDictionaryFiles(folder.path());
    const std::vector<std::string> session = weston.sessionEnv();
    auto child = testsupport::runInChild(
        [&] {
            for (const std::string& variable : session) putenv(strdup(variable.c_str()));
            unsetenv("DISPLAY");
            setenv("QT_QPA_PLATFORM", "wayland", 1);
            auto application = makeApplication();
            EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
            testsupport::RecordedBoxes boxes;
            TFormMain form;
            form.show();
            // The first entry is looked up at showing, and its page is written.
            EXPECT_EQ(form.LastQuery, u"学");
            EXPECT_EQ(form.CodeLine.view(), u" 90    /  9040 ");
            EXPECT_TRUE(pageShows(form, QStringLiteral("Zuvan码： 90    /  9040 "), 20s)) << pageHtml(form).toStdString();
            EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        folder.path());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

}  // namespace
