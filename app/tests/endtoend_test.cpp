// End to end on the sample installation: this test program plays the dictionary application
// with the staged libraries and data (working directory: the stage), a GTK window shows
// 我们学习汉字 in a process of its own, and the pointer rests on 学 on a private X server.
// The program's own test folder holds no stand-ins, so the libraries come from the stage.
#include <gtest/gtest.h>

#include <QScreen>

#include <map>
#include <thread>
#include <sstream>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "formmain.h"
#include "x11/x11windows.h"

using namespace apptest;

namespace {

// Moves the pointer as a mouse would, so that the capture control sees the motion.
void pointAt(QPoint point) { movePointer(point.x(), point.y()); }

class EndToEnd : public DesktopSuite {};

bool isCode(const std::string& slot)
{
    return slot.size() == 6 && std::all_of(slot.begin(), slot.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; }) &&
           slot[0] != ' ';
}

void scenario(const GtkTextWindow& text)
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    ASSERT_FALSE(form.setupStopped()) << testing::PrintToString(boxes.lines());
    EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
    const WordWindowRecord& handed = recordWordWindow(form);
    form.show();
    auto* wordWindow = static_cast<QWidget*>(form.WordWindow);
    ASSERT_TRUE(wordWindow);

    processEventsUntil([] { return false; }, 1500ms);  // the web view's start-up

    // The pointer rests on 学: the word window shows beside it with the word, its codes and pinyin.
    const QPoint xue = text.centres.at(2);
    pointAt(xue);
    ASSERT_TRUE(processEventsUntil([&] { return wordWindow->isVisible(); }, 5s)) << "no word window";
    processEventsUntil([] { return false; }, 300ms);  // painted
    QGuiApplication::primaryScreen()
        ->grabWindow(0)
        .save(QString::fromStdString(testsupport::artefactDir() + "/capture-word-window.png"));

    EXPECT_TRUE(handed.text == u"学习" || handed.text == u"学") << platform::utf16ToUtf8(handed.text);
    ASSERT_FALSE(handed.codes.empty());
    for (const std::string& code : handed.codes) EXPECT_TRUE(isCode(code)) << '"' << code << '"';
    const std::string pinyin = platform::utf16ToUtf8(platform::toUtf16(handed.pinyin, platform::CodePageGbk));
    EXPECT_EQ(pinyin.rfind("xu", 0), 0u) << pinyin;
    EXPECT_EQ(wordWindow->geometry().topLeft(), xue + QPoint(10, 5));

    // Moving away hides it.
    pointAt(xue + QPoint(0, -300));
    EXPECT_TRUE(processEventsUntil([&] { return !wordWindow->isVisible(); }, 2s)) << "the word window stayed";

    // Shift mode: nothing while Shift is up, the window while it is held.
    form.PopupMenu1->item("SBQCShift1")->trigger();
    const int before = handed.shown;
    pointAt(text.centres.at(3));
    processEventsUntil([] { return false; }, 800ms);
    EXPECT_FALSE(wordWindow->isVisible());
    EXPECT_EQ(handed.shown, before);
    holdShift(true);
    pointAt(text.centres.at(2) + QPoint(2, 0));
    EXPECT_TRUE(processEventsUntil([&] { return wordWindow->isVisible(); }, 5s)) << "no word window with Shift";
    holdShift(false);
    form.PopupMenu1->item("SBQC")->trigger();

    // Stop capture while the window shows: it goes at once and the tray image is crossed out.
    ASSERT_TRUE(wordWindow->isVisible());
    form.PopupMenu1->item("TQZC")->trigger();
    EXPECT_FALSE(wordWindow->isVisible());
    EXPECT_EQ(form.TrayIcon1->iconIndex(), 1);
    pointAt(text.centres.at(4));
    processEventsUntil([] { return false; }, 800ms);
    EXPECT_FALSE(wordWindow->isVisible());
}

}  // namespace

TEST_F(EndToEnd, PointerRestingOnTextShowsTheWordWindow)
{
    // Below where the main window shows: the program never reads its own windows.
    GtkTextWindow text = showGtkText("我们学习汉字", 200, 850);
    ASSERT_EQ(text.centres.size(), 6u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The sample installation's registry lies beside the staged program, not beside this one.
    setenv("ZUV_REGISTRY", (testsupport::stageDir() + "/registry.reg").c_str(), 1);
    auto child = testsupport::runInChild(
        [&] {
            scenario(text);
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        testsupport::stageDir());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(EndToEnd, StagedProgramShowsTheWordWindowBesideThePointer)
{
    GtkTextWindow text = showGtkText("我们学习汉字", 200, 850);
    ASSERT_EQ(text.centres.size(), 6u);
    movePointer(5, 5);  // on the bare desktop while the program starts
    ChildProcess::Options options;
    options.workDir = testsupport::stageDir();
    options.setEnv = {"ZUV_NAMESPACE=zuvdex-staged-" + std::to_string(getpid()), "SDL_AUDIODRIVER=dummy"};
    options.unsetEnv = {"LD_LIBRARY_PATH", "ZUV_REGISTRY"};
    options.captureOutput = false;
    ChildProcess program({testsupport::stageDir() + "/Zuvdex"}, options);
    ASSERT_TRUE(waitFor([] { return x11::findTopLevelWindow("Zuvan码电子字典").has_value(); }, 30s));
    std::this_thread::sleep_for(1500ms);  // the web view's start-up

    // No message box came; the main window is the program's only window on screen.
    auto shownWindows = [&] {
        std::vector<x11::WindowId> windows;
        for (x11::WindowId window : x11::topLevelWindows())
            if (x11::windowPid(window) == program.pid() && mappedWindowRect(window)) windows.push_back(window);
        return windows;
    };
    std::vector<std::string> titles = windowTitles(program.pid());
    for (const char* caption : {"error", "ERROR", "提示"})
        EXPECT_EQ(std::count(titles.begin(), titles.end(), caption), 0) << caption;
    ASSERT_EQ(shownWindows().size(), 1u);
    const x11::WindowId mainWindow = shownWindows().front();
    // The sound libraries come with the first sound, not with the start.
    const std::vector<uint8_t> mapsBytes = testsupport::readFile("/proc/" + std::to_string(program.pid()) + "/maps");
    const std::string maps(mapsBytes.begin(), mapsBytes.end());
    ASSERT_NE(maps.find("libzuvplatform.so"), std::string::npos);
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
    EXPECT_EQ(maps.find("libmpg123"), std::string::npos);

    // The pointer rests on 学: a second window shows just below and right of it.
    const QPoint xue = text.centres.at(2);
    movePointer(xue.x(), xue.y());
    std::optional<ScreenRect> word;
    EXPECT_TRUE(waitFor(
        [&] {
            for (x11::WindowId window : shownWindows())
                if (window != mainWindow) word = mappedWindowRect(window);
            return word.has_value();
        },
        5s))
        << "no word window";
    if (word) {
        EXPECT_EQ(word->x, xue.x() + 10);
        EXPECT_EQ(word->y, xue.y() + 5);
    }
    // Moving away hides it.
    movePointer(xue.x(), xue.y() - 300);
    EXPECT_TRUE(waitFor([&] { return shownWindows().size() == 1; }, 3s)) << "the word window stayed";
    EXPECT_FALSE(program.wait(0ms)) << "the program ended";
}
