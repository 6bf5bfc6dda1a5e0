// The staged program started as a user starts it: directly on an X display (as root the web
// engine's sandbox goes off with one line), and in a Wayland session under weston's headless
// back end, with XWayland (runs on xcb; on Wayland when the user says so) and without it (on
// Wayland, capture off with one line).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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

// The staged program with its standard error on the pipe that readLine reads.
std::unique_ptr<ChildProcess> startProgram(const TestStage& stage, const std::string& space, std::vector<std::string> setEnv,
                                           std::vector<std::string> unsetEnv)
{
    ChildProcess::Options options;
    options.workDir = stage.dir();
    options.unsetEnv = std::move(unsetEnv);
    options.unsetEnv.push_back("LD_LIBRARY_PATH");
    options.setEnv = std::move(setEnv);
    for (std::string variable : {"ZUV_NAMESPACE=" + space, std::string("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"),
                                 "ZUV_REGISTRY=" + stage.dir() + "/registry.reg"})
        options.setEnv.push_back(variable);
    return std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>&1", stage.program()}, options);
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
        return find(DefaultRootWindow(display_), pid, title, 0);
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

    std::optional<Window> find(Window window, pid_t pid, const std::string& title, int depth)
    {
        XWindowAttributes attributes{};
        const std::string pidBytes = property(window, "_NET_WM_PID", XA_CARDINAL);
        if (pidBytes.size() >= 4 && *reinterpret_cast<const uint32_t*>(pidBytes.data()) == static_cast<uint32_t>(pid) &&
            property(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False)) == title &&
            XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable)
            return window;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (depth > 4 || !XQueryTree(display_, window, &root, &parent, &children, &count)) return std::nullopt;
        std::optional<Window> found;
        for (unsigned int i = 0; i < count && !found; ++i) found = find(children[i], pid, title, depth + 1);
        if (children) XFree(children);
        return found;
    }

    Display* display_;
};

// weston on its headless back end with XWayland, in a runtime folder of its own.
class HeadlessWeston {
public:
    static constexpr const char* Socket = "wayland-zuvdex-test";

    HeadlessWeston()
    {
        ::chmod(runtime_.path().c_str(), 0700);
        ChildProcess::Options options;
        options.setEnv = {"XDG_RUNTIME_DIR=" + runtime_.path()};
        options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
        options.captureOutput = false;
        weston_.emplace(std::vector<std::string>{"weston", "--backend=headless-backend.so", "--xwayland",
                                                 std::string("--socket=") + Socket, "--idle-time=0",
                                                 "--log=" + runtime_.file("weston.log")},
                        options);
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
    auto program = startProgram(stage, uniqueNamespace("direct"), {}, {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"});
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
    HeadlessWeston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    TestStage stage(fullStubs());
    std::vector<std::string> env = weston.sessionEnv();
    env.push_back("DISPLAY=" + weston.xDisplay());
    // Connected first: XWayland ends when its last client goes, and the program's first
    // connection is a short probe.
    XDisplay x(weston.xDisplay());
    ASSERT_TRUE(x.open());
    auto program = startProgram(stage, uniqueNamespace("xwayland"), env, {"QT_QPA_PLATFORM"});

    std::optional<Window> window;
    ASSERT_TRUE(waitFor([&] { return (window = x.mappedWindow(program->pid(), MainTitle)).has_value(); }, 40s))
        << "no main window on the X display";
    EXPECT_TRUE(hasMapped(program->pid(), "libqxcb.so"));
    EXPECT_FALSE(hasMapped(program->pid(), "libqwayland-generic.so"));
    const std::vector<std::string> lines = linesWithin(*program, 1000ms);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(startup::NoCaptureNotice)), 0);
}

TEST_F(Session, WaylandChosenByTheUserIsKept)
{
    HeadlessWeston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    TestStage stage(fullStubs());
    std::vector<std::string> env = weston.sessionEnv();
    env.push_back("DISPLAY=" + weston.xDisplay());
    env.push_back("QT_QPA_PLATFORM=wayland");
    auto program = startProgram(stage, uniqueNamespace("wayland"), env, {});

    EXPECT_TRUE(showsMainWindowAccessibly(program->pid())) << "no main window";
    EXPECT_TRUE(hasMapped(program->pid(), "libqwayland-generic.so"));
    EXPECT_FALSE(hasMapped(program->pid(), "libqxcb.so"));
    EXPECT_FALSE(program->wait(0ms)) << "the program ended";
}

TEST_F(Session, WaylandWithoutAnyXDisplayStartsWithCaptureOff)
{
    HeadlessWeston weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    TestStage stage(fullStubs());
    auto program = startProgram(stage, uniqueNamespace("waylandonly"), weston.sessionEnv(), {"DISPLAY", "QT_QPA_PLATFORM"});

    EXPECT_TRUE(showsMainWindowAccessibly(program->pid())) << "no main window";
    EXPECT_TRUE(hasMapped(program->pid(), "libqwayland-generic.so"));
    const std::vector<std::string> lines = linesWithin(*program, 1000ms);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(startup::NoCaptureNotice)), 1) << testing::PrintToString(lines);
    EXPECT_FALSE(program->wait(0ms)) << "the program ended";
}

TEST_F(Session, WaylandWithoutAnyXDisplayLooksCharactersUp)
{
    HeadlessWeston weston;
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
