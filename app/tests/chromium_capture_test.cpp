// Capture in Chromium as the distribution ships it, started without --force-renderer-accessibility:
// the program asks the browser for its page both when the browser joins the accessibility bus
// after capture began and when it is on the bus already as capture begins (started with
// ACCESSIBILITY_ENABLED=1, as /etc/chromium.d/ can set it). This test program plays the
// dictionary application with the staged sample installation (working directory: the stage),
// whose user dictionary holds 电子字典; the pointer rests on 电, then on 学, on a private X server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCursor>
#include <QImage>
#include <QScreen>

#include <sstream>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "capturecallbacks.h"
#include "formmain.h"
#include "x11/x11windows.h"

using namespace apptest;

namespace {

// One line of large text on a magenta ground. Once laid out, the page puts in its title where
// each character's centre lies in the page.
constexpr const char* Page = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>loading</title>
<style>html, body { margin: 0; height: 100%; background: #ff00ff; }
p { position: absolute; left: 40px; top: 10px; margin: 0; white-space: nowrap;
    font: 64px/1.25 "WenQuanYi Micro Hei", sans-serif; }</style></head>
<body><p id="line">学习中文的电子字典很好用</p>
<script>
const text = document.getElementById('line').firstChild;
const centres = [];
for (let i = 0; i < text.length; ++i) {
  const range = document.createRange();
  range.setStart(text, i);
  range.setEnd(text, i + 1);
  const box = range.getBoundingClientRect();
  centres.push(Math.round(box.left + box.width / 2) + ',' + Math.round(box.top + box.height / 2));
}
document.title = 'centres ' + centres.join(' ');
</script></body></html>
)";

constexpr int Dian = 5, Xue = 0;  // 电 and 学 in the line

// Chromium on the private desktop with a fresh profile, showing the page in an application
// window across the bottom of the screen, below where the main window shows.
class Chromium {
public:
    explicit Chromium(std::vector<std::string> env = {})
    {
        dir_.write("page.html", Page);
        std::vector<std::string> argv = {"chromium", "--no-first-run", "--no-default-browser-check",
                                         "--disable-background-networking", "--disable-component-update",
                                         "--disable-sync", "--user-data-dir=" + dir_.file("profile"),
                                         "--window-position=0,760", "--window-size=1280,264",
                                         "--app=file://" + dir_.file("page.html")};
        if (geteuid() == 0) argv.push_back("--no-sandbox");  // Chromium refuses root with its sandbox on
        ChildProcess::Options options;
        options.setEnv = std::move(env);
        options.captureOutput = false;
        // Its log on standard error is long and says nothing about the page.
        argv.insert(argv.begin(), {"sh", "-c", "exec \"$0\" \"$@\" 2>/dev/null"});
        process_ = std::make_unique<ChildProcess>(argv, options);
    }

    // The screen centre of each character of the line once the page shows; empty when it did not
    // show within the timeout. Needs the application object (the screen is grabbed).
    std::vector<QPoint> characterCentres(std::chrono::milliseconds timeout)
    {
        std::optional<x11::WindowId> window;
        std::string title;
        waitFor(
            [&] {
                for (x11::WindowId candidate : x11::topLevelWindows()) {
                    title = x11::windowTitle(candidate);
                    if (x11::windowPid(candidate) == process_->pid() && title.rfind("centres ", 0) == 0) {
                        window = candidate;
                        return true;
                    }
                }
                return false;
            },
            timeout);
        std::optional<ScreenRect> frame = window ? mappedWindowRect(*window) : std::nullopt;
        if (!frame) return {};
        // The page begins at the window's first magenta pixel, below Chromium's own title bar,
        // once it is drawn.
        std::optional<QPoint> origin;
        processEventsUntil([&] { return (origin = firstMagentaPixel(*frame)).has_value(); }, timeout);
        if (!origin) return {};
        std::vector<QPoint> centres;
        std::istringstream in(title.substr(std::string("centres ").size()));
        int x = 0, y = 0;
        char comma = 0;
        while (in >> x >> comma >> y) centres.push_back(*origin + QPoint(x, y));
        return centres;
    }

private:
    static std::optional<QPoint> firstMagentaPixel(const ScreenRect& frame)
    {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        for (int y = frame.y; y < frame.y + frame.height; ++y)
            for (int x = frame.x; x < frame.x + frame.width; ++x)
                if (screen.pixel(x, y) == qRgb(255, 0, 255)) return QPoint(x, y);
        return std::nullopt;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<ChildProcess> process_;
};

// What the application handed the word window for its last capture.
struct Handed {
    int shown = 0;
    std::u16string text;
} handed;

int32_t recordFindCode(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    const int32_t answer = OnFindCode(text, codes, matchedLength, codeCount);
    if (answer) handed.text.assign(text, static_cast<size_t>(*matchedLength));
    return answer;
}

int32_t recordFindPYCode(char16_t* text, char* pinyin)
{
    ++handed.shown;
    return OnFindPYCode(text, pinyin);
}

// Moves the pointer to point in a few steps, as a hand does, and waits for the word window to
// show the capture there; false when none came within the timeout.
bool restOn(QWidget& wordWindow, QPoint point, std::chrono::milliseconds timeout = 5s)
{
    const QPoint from = QCursor::pos();
    const int before = handed.shown;
    constexpr int Steps = 4;
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = from + (point - from) * step / Steps;
        movePointer(at.x(), at.y());
        processEventsUntil([] { return false; }, 20ms);
    }
    return processEventsUntil(
        [&] {
            return handed.shown > before && wordWindow.isVisible() &&
                   wordWindow.geometry().topLeft() == point + QPoint(10, 5);
        },
        timeout);
}

enum class Order { BrowserAfterCaptureBegan, BrowserFirst };

const char* nameOf(Order order)
{
    return order == Order::BrowserFirst ? "BrowserOnTheBusBeforeCaptureBegan" : "BrowserStartedAfterCaptureBegan";
}

void PrintTo(Order order, std::ostream* out) { *out << nameOf(order); }

void scenario(Order order)
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    std::unique_ptr<Chromium> browser;
    if (order == Order::BrowserFirst) {
        // Joins the bus whatever the desktop's accessibility switch said at its start.
        browser = std::make_unique<Chromium>(std::vector<std::string>{"ACCESSIBILITY_ENABLED=1"});
        ASSERT_FALSE(browser->characterCentres(30s).empty()) << "no page";
    }
    TFormMain form;
    ASSERT_FALSE(form.setupStopped()) << testing::PrintToString(boxes.lines());
    form.Pelmo.SetFindCode(recordFindCode);
    form.Pelmo.SetFindPYCode(recordFindPYCode);
    movePointer(5, 5);  // on the bare desktop
    form.show();
    auto* wordWindow = static_cast<QWidget*>(form.WordWindow);
    ASSERT_TRUE(wordWindow);
    if (order == Order::BrowserAfterCaptureBegan) {
        // Chromium reads the desktop's accessibility switch, which capture turns on, as it starts.
        ASSERT_TRUE(processEventsUntil(accessibilityEnabled, 5s)) << "capture left the switch off";
        browser = std::make_unique<Chromium>();
    }
    const std::vector<QPoint> centres = browser->characterCentres(30s);
    ASSERT_EQ(centres.size(), 12u) << "no page";

    // Chromium lays out a page's character boxes for assistive technologies when the first one
    // is asked for, and answers that question before they are there: the first rest on a page
    // may find no character, and the hand moves on a little.
    bool shown = false;
    for (int nudge = 0; nudge < 3 && !shown; ++nudge)
        shown = restOn(*wordWindow, centres[Dian] + QPoint(2 * nudge, 0), 2s);
    ASSERT_TRUE(shown) << "no word window on 电";
    EXPECT_EQ(handed.text, u"电子字典") << platform::utf16ToUtf8(handed.text);
    ASSERT_TRUE(restOn(*wordWindow, centres[Xue])) << "no word window on 学";
    EXPECT_EQ(handed.text, u"学习") << platform::utf16ToUtf8(handed.text);
}

class ChromiumCapture : public DesktopSuite, public ::testing::WithParamInterface<Order> {};

}  // namespace

TEST_P(ChromiumCapture, WordUnderThePointerInAPageShowsInTheWordWindow)
{
    if (system("command -v chromium >/dev/null") != 0) GTEST_SKIP() << "no chromium";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The sample installation's registry and drive C (the user dictionary) lie beside the staged
    // program, not beside this one.
    setenv("ZUV_REGISTRY", (testsupport::stageDir() + "/registry.reg").c_str(), 1);
    setenv("ZUV_DRIVE_C", (testsupport::stageDir() + "/drive_c").c_str(), 1);
    const Order order = GetParam();
    auto child = testsupport::runInChild(
        [order] {
            scenario(order);
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        testsupport::stageDir());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

INSTANTIATE_TEST_SUITE_P(, ChromiumCapture, ::testing::Values(Order::BrowserAfterCaptureBegan, Order::BrowserFirst),
                         [](const ::testing::TestParamInfo<Order>& info) { return nameOf(info.param); });
