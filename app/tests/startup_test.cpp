// Start-up: the single instance, the libraries bound by name, the callbacks handed over and the
// start state; scenarios in a forked child (a fresh process for the libraries) or as the real
// program on a stage of its own, on a private X server and session bus.
#include <gtest/gtest.h>

#include <QWebEngineView>

#include <platform/codepage.h>
#include <platform/messages.h>
#include <platform/mutex.h>
#include <testsupport.h>

#include "appsupport.h"
#include "capturecallbacks.h"
#include "entry.h"
#include "formmain.h"
#include "x11/x11windows.h"

using namespace apptest;
using testsupport::runInChild;

namespace {

class Startup : public DesktopSuite {};

// Turns the child's gtest result into its exit code, 1 if any expectation inside the child failed
// and 0 otherwise. The parent sees only this code and the child's output, so each forked scenario
// ends by returning it.
int childVerdict() { return ::testing::Test::HasFailure() ? 1 : 0; }

// For scenario "second" in pid 4242 this gives "zuvdex-second-4242". TestStage::start passes it as
// ZUV_NAMESPACE, so scenarios and parallel runs of the suite each get a namespace of their own.
std::string uniqueNamespace(const char* scenario)
{
    return std::string("zuvdex-") + scenario + "-" + std::to_string(getpid());
}

// The real program's top-level window with this title, once it shows.
std::optional<x11::WindowId> waitForWindow(pid_t pid, const std::string& title, std::chrono::milliseconds timeout)
{
    // Scans every top-level window on each poll. If several match, the last one listed wins. Stays
    // empty when the timeout passes without a match.
    std::optional<x11::WindowId> found;
    waitFor(
        [&] {
            for (x11::WindowId window : x11::topLevelWindows())
                if (x11::windowPid(window) == pid && x11::windowTitle(window) == title) found = window;
            return found.has_value();
        },
        timeout);
    return found;
}

// Polls that process's accessibility tree for up to 15 s. Only an exact name or text content
// counts; a substring does not.
bool showsText(pid_t pid, const std::string& text)
{
    return waitFor(
        [&] {
            for (const std::string& shown : accessibleTexts(pid))
                if (shown == text) return true;
            return false;
        },
        15s);
}

// Reads the box of this caption that the program shows, checks its text and closes it.
void answerBox(pid_t pid, const std::string& caption, const std::string& text)
{
    SCOPED_TRACE(caption + ": " + text);
    std::optional<x11::WindowId> box = waitForWindow(pid, caption, 20s);
    // An ASSERT in a void helper returns from answerBox only, so the calling test goes on after a
    // missing box.
    ASSERT_TRUE(box) << "no box";
    EXPECT_TRUE(showsText(pid, text));
    // Closing the box is what lets the program go on, for example to its next box or to its main
    // window.
    EXPECT_TRUE(x11::closeWindow(*box, 5s));
}

std::vector<std::string> fullStubs()
{
    return {stubDir() + "/libPelmo.so", stubDir() + "/libKodrin.so", stubDir() + "/libPronounce.so"};
}

}  // namespace

TEST_F(Startup, NormalStartReachesItsStartState)
{
    auto child = runInChild([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        // A normal start must raise no message box. On failure the recorded lines are printed.
        EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
        EXPECT_FALSE(form.setupStopped());

        EXPECT_EQ(form.QueryFlags, 0x0801);
        EXPECT_EQ(stubKodrin().tradion, 1);
        StubPelmoState& pelmo = stubPelmo();
        EXPECT_EQ(pelmo.tradion, 1);
        EXPECT_EQ(pelmo.getHzHandleCalls, 2);
        // Comparing addresses proves that the word window library holds the form's own callbacks
        // themselves.
        EXPECT_EQ(pelmo.getText, &OnGetText);
        EXPECT_EQ(pelmo.findCode, &OnFindCode);
        EXPECT_EQ(pelmo.findPYCode, &OnFindPYCode);
        EXPECT_EQ(pelmo.lookupIn, &OnLookupIn);

        EXPECT_NE(form.WordWindow, nullptr);
        EXPECT_EQ(form.WordWindowToHide, form.WordWindow);
        EXPECT_EQ(form.GetWord->notifyWindow(), static_cast<QWidget*>(form.WordWindow));
        EXPECT_EQ(form.GetWord->delay(), 200);
        EXPECT_FALSE(form.GetWord->capturing());  // switched on when the window shows
        // Relies on a name registering to the same id each time, so a fresh registration here must
        // equal what the form stored.
        EXPECT_EQ(form.CaptureOkMsg, platform::registerWindowMessage("TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG"));
        EXPECT_EQ(form.HighlightOkMsg, platform::registerWindowMessage("TEXTCAPTURE_GETWORD_HIGHLIGHT_OK_MSG"));
        EXPECT_NE(form.CaptureOkMsg, form.HighlightOkMsg);
        // All four code-book entry points must have been resolved by name.
        EXPECT_TRUE(form.Kodrin.FindSrmFromHz && form.Kodrin.FindSrmFromCi && form.Kodrin.FindHz && form.Kodrin.PYCode);
        EXPECT_NE(form.PronounceString, nullptr);

        EXPECT_EQ(form.ZdStructureNames.size(), 10u);
        EXPECT_EQ(form.ZdStructureNames[5], u"半包围");
        EXPECT_EQ(form.SectionTitles.size(), 7u);
        EXPECT_EQ(form.SectionTitles[3], u"知识窗");

        // The layout's window.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Zuvan码电子字典"));
        // A minimum equal to the maximum keeps the window at this fixed size.
        EXPECT_EQ(form.size(), QSize(786, 580));
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        // isVisibleTo(&form) judges visibility relative to the form, so it works before the form
        // is shown.
        EXPECT_TRUE(form.Panel1->isVisibleTo(&form));
        EXPECT_FALSE(form.Panel2->isVisibleTo(&form));
        // findChild searches the whole subtree by object name. Each missing name is printed on its
        // own.
        for (const char* name : {"EditHZ", "ListBox1", "ButtonQuery", "Image1", "CppWebBrowser1Placeholder", "Image2",
                                 "Button1", "Image3", "Image7"})
            EXPECT_TRUE(form.Panel1->findChild<QWidget*>(name)) << name;
        for (const char* name : {"ComboBoxBM1", "ComboBoxBM2", "ComboBoxBM3", "ComboBoxBM4", "ComboBoxNum", "ComboBoxJG",
                                 "Edit1", "Image4", "Image5", "Image6", "Button2", "Button3", "Button4", "LabelHZ",
                                 "LabelHZInfo", "ListView1"})
            EXPECT_TRUE(form.Panel2->findChild<QWidget*>(name)) << name;
        EXPECT_EQ(form.ComboBoxBM1->count(), 11);
        EXPECT_EQ(form.ComboBoxBM2->itemText(1), QStringLiteral("无"));
        EXPECT_EQ(form.ComboBoxNum->count(), 37);
        EXPECT_EQ(form.ComboBoxNum->itemText(36), QStringLiteral("48"));
        EXPECT_EQ(form.ComboBoxJG->itemText(12), QStringLiteral("右下开口"));
        EXPECT_EQ(form.TrayIcon1->hint(), QStringLiteral("Zuvan码电子字典"));
        EXPECT_EQ(form.TrayIcon1->iconIndex(), 0);
        EXPECT_TRUE(form.TrayIcon1->isVisible());
        EXPECT_EQ(form.TrayIcon1->popupMenu(), form.PopupMenu1);

        // Shown: the query box has the focus and capture runs; the web view follows in its place.
        form.show();
        // Capture switches on only after show, so events are processed for up to 5 s until it
        // does.
        processEventsUntil([&] { return form.GetWord->capturing(); }, 5s);
        EXPECT_TRUE(form.GetWord->capturing());
        // webView waits up to 30 s for the browser created after show. The browser must then sit
        // as the placeholder's named child.
        QWidget* view = webView(form);
        EXPECT_TRUE(view && form.CppWebBrowser1Placeholder->findChild<QWidget*>("CppWebBrowser1") == view);
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(Startup, SecondStartShowsOnlyTheNoticeAndEnds)
{
    auto child = runInChild([] {
        // Taking the mutex first makes zuvdexMain find the program already running. The distinct
        // exit code 2 marks a child that could not even set up.
        auto first = platform::NamedMutex::create("zuvdex");
        if (!first) return 2;
        std::vector<std::string> seen;
        int windowsAtBox = -1;
        char name[] = "Zuvdex";
        char* argv[] = {name, nullptr};
        // The third argument stands in for the message box. It records caption and text, counts
        // the top-level widgets at that moment, and answers IDOK as if pressed.
        const int result = zuvdexMain(1, argv, [&](const platform::MessageBoxRequest& request) {
            seen.push_back(platform::utf16ToUtf8(request.caption) + ": " + platform::utf16ToUtf8(request.text));
            windowsAtBox = static_cast<int>(QApplication::topLevelWidgets().size());
            EXPECT_EQ(request.owner, nullptr);
            EXPECT_EQ(request.style, platform::MB_OK);
            return platform::IDOK;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(seen, std::vector<std::string>{"提示: Zuvan码电子字典已经运行!"});
        // The count starts at -1, so it stays -1 if no box came. A count of 0 shows that no window
        // existed before the notice.
        EXPECT_EQ(windowsAtBox, 0);
        EXPECT_EQ(FormMain, nullptr);
        EXPECT_TRUE(platform::NamedMutex::exists("zuvdex"));  // the first copy still holds it
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(Startup, SecondCopyShowsARealBoxAndLeavesTheFirstRunning)
{
    TestStage stage(fullStubs());
    // Both copies share one namespace, so the second finds the first one's instance.
    const std::string space = uniqueNamespace("second");
    auto first = stage.start(space);
    ASSERT_TRUE(waitForWindow(first->pid(), "Zuvan码电子字典", 30s)) << "the first copy shows no main window";

    // The first copy's web engine comes after its window, and draws without a GL driver.
    const std::string webEngine = std::string("libQt6WebEngineCore.so.") + QT_VERSION_STR;
    // QT_VERSION_STR gives the soname suffix of the Qt this test was built with. hasMapped matches
    // on the end of each mapping's path.
    EXPECT_TRUE(waitFor([&] { return hasMapped(first->pid(), webEngine); }, 30s));
    EXPECT_FALSE(hasMapped(first->pid(), "swrast_dri.so"));

    // The second copy shows its box before anything of the web engine is loaded.
    auto second = stage.start(space);
    ASSERT_TRUE(waitForWindow(second->pid(), "提示", 30s));
    EXPECT_FALSE(hasMapped(second->pid(), webEngine));
    answerBox(second->pid(), "提示", "Zuvan码电子字典已经运行!");
    // wait yields the exit code; the second copy must end with 0 once its box is closed.
    EXPECT_EQ(second->wait(10s), 0);
    // A zero-length wait must report no exit while the first copy still runs.
    EXPECT_FALSE(first->wait(0ms)) << "the first copy ended";
    EXPECT_TRUE(waitForWindow(first->pid(), "Zuvan码电子字典", 1s));
}

TEST_F(Startup, StageWithoutTheWordWindowLibraryStopsAfterItsMessage)
{
    // libPelmo.so is left out of the stage.
    TestStage stage({stubDir() + "/libKodrin.so", stubDir() + "/libPronounce.so"});
    auto program = stage.start(uniqueNamespace("nopelmo"));
    std::optional<x11::WindowId> box = waitForWindow(program->pid(), "error", 30s);
    ASSERT_TRUE(box);
    EXPECT_TRUE(showsText(program->pid(), "Can not LoadLibrary Pelmo.dll"));
    // Neither later library is mapped, so start-up stopped before loading them.
    EXPECT_FALSE(hasMapped(program->pid(), "libKodrin.so"));
    EXPECT_FALSE(hasMapped(program->pid(), "libPronounce.so"));
    const auto titles = windowTitles(program->pid());
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Zuvan码电子字典"), 0);
    EXPECT_TRUE(x11::closeWindow(*box, 5s));
    // Start-up stops without a failing exit code.
    EXPECT_EQ(program->wait(10s), 0);
}

TEST_F(Startup, WordWindowLibraryWithoutFindCallbacksReportsPinyinFirst)
{
    TestStage stage({stubDir() + "/variants/without_find_callbacks/libPelmo.so", stubDir() + "/libKodrin.so",
                     stubDir() + "/libPronounce.so"});
    auto program = stage.start(uniqueNamespace("nofind"));
    // The order matters: answerBox waits for each box in turn, so the pinyin box must come before
    // the code box.
    answerBox(program->pid(), "error", "SetFindPYCode!!!");
    answerBox(program->pid(), "error", "SetFindCode!!!");
    // After both boxes are closed, the main window must still appear.
    EXPECT_TRUE(waitForWindow(program->pid(), "Zuvan码电子字典", 30s)) << "the set-up did not go on";
}

TEST_F(Startup, CodeBookWithoutPinyinIsReportedAndStartUpGoesOn)
{
    TestStage stage({stubDir() + "/libPelmo.so", stubDir() + "/variants/without_pycode/libKodrin.so",
                     stubDir() + "/libPronounce.so"});
    auto program = stage.start(uniqueNamespace("nopy"));
    // A code book lacking PYCode gives one box, and then start-up goes on.
    answerBox(program->pid(), "error", "swf can not init PYCode");
    EXPECT_TRUE(waitForWindow(program->pid(), "Zuvan码电子字典", 30s));
}
