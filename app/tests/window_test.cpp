// The main window's menu, tray icon, message hook, help and about box, and the program's
// message boxes, on the stand-in libraries and a private X server (which has no tray).
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <fstream>

#include <platform/codepage.h>
#include <testsupport.h>

#include "about.h"
#include "appsupport.h"
#include "formmain.h"
#include "help.h"
#include "qtmessagebox.h"
#include "x11/x11windows.h"

using namespace apptest;
using testsupport::runInChild;

namespace {

class Window : public DesktopSuite {};

// Runs the scenario in a child, in workDir when one is given. Failures recorded there reach this
// test only through the child's exit code, which is 1 on any failure, and the child's output is
// printed when that code is not 0.
template <typename Scenario>
void runScenario(Scenario scenario, const std::string& workDir = {})
{
    auto child = runInChild(
        [&] {
            scenario();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        workDir);
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Picks a visible item of the menu as a user does: opened at a point, clicked.
void clickItem(QMenu& menu, const char* name)
{
    // The menu must be exposed before the click, so the click lands on the item's shown geometry,
    // found by object name. Afterwards the event loop runs until the menu has closed, for at most
    // two seconds.
    menu.popup(QPoint(50, 50));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QAction* action = menu.findChild<QAction*>(name);
    ASSERT_TRUE(action);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    processEventsUntil([&] { return !menu.isVisible(); }, 2s);
}

bool checkedItem(TFormMain& form, const char* name) { return form.PopupMenu1->item(name)->isChecked(); }

// Looks for any nearly opaque, strongly red pixel: alpha and red above 200, green and blue below
// 60. The capture-off tray image is told apart from the capture-on one by its red X.
bool hasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > 200 && colour.red() > 200 && colour.green() < 60 && colour.blue() < 60) return true;
        }
    return false;
}

}  // namespace

TEST_F(Window, MenuItemsAsTheTableGivesThem)
{
    runScenario([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        struct Item {
            const char* name;
            const char* caption;
            bool separator, checkable, checked, visible;
        };
        // The menu in order: separators carry no caption, N4 and the language pair are hidden, and
        // each mode group starts with its first item checked.
        const Item expected[] = {
            {"SH", "显示", false, true, true, true},
            {"N3", "", true, false, false, true},
            {"PY", "显示汉语拼音", false, true, true, true},
            {"N4", "", true, false, false, false},
            {"Tradional1", "Traditional Chinese", false, true, true, false},
            {"Simplified1", "Simplified Chinese", false, true, false, false},
            {"N1", "", true, false, false, true},
            {"PMQC", "屏幕取词", false, true, true, true},
            {"PMQZ", "屏幕取字", false, true, false, true},
            {"TQZC", "停取字词", false, true, false, true},
            {"N2", "", true, false, false, true},
            {"SBQC", "鼠标取词", false, true, true, true},
            {"SBQCShift1", "Shift + 鼠标取词", false, true, false, true},
            {"SBQCCtrl1", "Ctrl + 鼠标取词", false, true, false, true},
            {"opt1", "", true, false, false, true},
            {"TCXT", "退出", false, false, false, true},
        };
        const QList<QAction*> actions = form.PopupMenu1->actions();
        // Sixteen actions are required before the loop indexes expected[] by position.
        ASSERT_EQ(actions.size(), 16);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(expected[i].name);
            QAction* action = actions[i];
            EXPECT_EQ(action->objectName(), QString::fromLatin1(expected[i].name));
            EXPECT_EQ(action->isSeparator(), expected[i].separator);
            if (!expected[i].separator) {
                EXPECT_EQ(action->text(), QString::fromUtf8(expected[i].caption));
            }
            // No caption may contain '&', and that includes the empty text of separators.
            EXPECT_FALSE(action->text().contains(QLatin1Char('&')));
            EXPECT_EQ(action->isCheckable(), expected[i].checkable);
            EXPECT_EQ(action->isChecked(), expected[i].checked);
            EXPECT_EQ(action->isVisible(), expected[i].visible);
        }
        // Radio groups: one checked item each; the language pair is a group of its own.
        for (const auto& group : {std::vector<const char*>{"PMQC", "PMQZ", "TQZC"},
                                  std::vector<const char*>{"SBQC", "SBQCShift1", "SBQCCtrl1"},
                                  std::vector<const char*>{"Tradional1", "Simplified1"}}) {
            for (const char* picked : group) {
                // Each item of the group is picked in turn; after every pick, only that item is
                // checked.
                form.PopupMenu1->item(picked)->trigger();
                for (const char* other : group) EXPECT_EQ(checkedItem(form, other), other == picked) << picked;
            }
        }
        // 0x0801 & 0xF7FF is 0x0001: Simplified1 clears bit 0x0800 and Tradional1 sets it back,
        // leaving 0x0001 as it was.
        EXPECT_EQ(form.QueryFlags, 0x0801 & 0xF7FF) << "Simplified1 was picked last";
        form.PopupMenu1->item("Tradional1")->trigger();
        EXPECT_EQ(form.QueryFlags, 0x0801);
    });
}

TEST_F(Window, PickingItemsWithThePointer)
{
    runScenario([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QMenu& menu = *form.PopupMenu1;

        // The pinyin switch turns over at each pick.
        clickItem(menu, "PY");
        EXPECT_FALSE(checkedItem(form, "PY"));
        clickItem(menu, "PY");
        EXPECT_TRUE(checkedItem(form, "PY"));

        // Picking the checked mode again keeps it, with capture on and image 0.
        clickItem(menu, "PMQC");
        EXPECT_TRUE(checkedItem(form, "PMQC"));
        EXPECT_TRUE(form.GetWord->capturing());
        EXPECT_EQ(form.TrayIcon1->iconIndex(), 0);
        // The capture state and the tray image follow the mode. TQZC stops capture and shows image
        // 1; PMQZ turns capture back on and shows image 0.
        clickItem(menu, "TQZC");
        EXPECT_TRUE(checkedItem(form, "TQZC"));
        EXPECT_FALSE(checkedItem(form, "PMQC"));
        EXPECT_FALSE(form.GetWord->capturing());
        EXPECT_EQ(form.TrayIcon1->iconIndex(), 1);
        clickItem(menu, "PMQZ");
        EXPECT_TRUE(form.GetWord->capturing());
        EXPECT_EQ(form.TrayIcon1->iconIndex(), 0);
        // The mouse group is separate from the mode group: SBQCCtrl1 takes the check from SBQC.
        clickItem(menu, "SBQCCtrl1");
        EXPECT_TRUE(checkedItem(form, "SBQCCtrl1"));
        EXPECT_FALSE(checkedItem(form, "SBQC"));

        // SH twice: away (minimised on the task bar, as this desktop has no tray) and back.
        ASSERT_FALSE(TTrayIcon::notificationAreaAvailable());
        clickItem(menu, "SH");
        EXPECT_FALSE(checkedItem(form, "SH"));
        EXPECT_TRUE(form.isMinimized());
        EXPECT_TRUE(form.isVisible()) << "without a tray the window stays on the task bar";
        EXPECT_TRUE(form.GetWord->capturing()) << "the window state leaves capture alone";
        clickItem(menu, "SH");
        EXPECT_TRUE(checkedItem(form, "SH"));
        EXPECT_FALSE(form.isMinimized());
        EXPECT_TRUE(form.isVisible());

        // The window's own minimise command goes through the tray icon and unchecks SH.
        form.setWindowState(Qt::WindowMinimized);
        EXPECT_FALSE(checkedItem(form, "SH"));
        form.setWindowState(Qt::WindowNoState);
        EXPECT_TRUE(checkedItem(form, "SH"));

        // Exit closes the main window, which ends the message loop.
        bool quit = false;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quit = true; });
        QTimer::singleShot(0, [&] { clickItem(menu, "TCXT"); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(form.isVisible());
    });
}

TEST_F(Window, WithANotificationAreaMinimisingHidesTheWindow)
{
    runScenario([] {
        // With this fake present, notificationAreaAvailable() reports true, so SH hides the window
        // outright instead of minimising it.
        FakeNotificationArea tray;
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(TTrayIcon::notificationAreaAvailable());

        form.SHClick();
        EXPECT_FALSE(checkedItem(form, "SH"));
        EXPECT_FALSE(form.isVisible()) << "in the notification area, off the task bar";
        form.SHClick();
        EXPECT_TRUE(checkedItem(form, "SH"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.GetWord->capturing());

        form.setWindowState(Qt::WindowMinimized);  // the window's own minimise command
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(checkedItem(form, "SH"));
        form.TrayIcon1->Restore();  // as a double click on the icon does
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isMinimized());
        EXPECT_TRUE(checkedItem(form, "SH"));
    });
}

TEST_F(Window, TrayImagesAndRightClicks)
{
    runScenario([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));

        // Two images: index 0 for capture on and 1 for capture off, matching iconIndex in the
        // pointer test.
        const QVector<QIcon>& icons = form.TrayIcon1->icons();
        ASSERT_EQ(icons.size(), 2);
        const QImage on = icons[0].pixmap(16, 16).toImage(), off = icons[1].pixmap(16, 16).toImage();
        EXPECT_EQ(on.size(), QSize(16, 16));
        EXPECT_EQ(off.size(), QSize(16, 16));
        EXPECT_FALSE(hasRed(on));
        EXPECT_TRUE(hasRed(off));
        EXPECT_EQ(off.pixelColor(1, 1), QColor(255, 0, 0)) << "the X starts in the corners";
        EXPECT_EQ(off.pixelColor(7, 3), on.pixelColor(7, 3)) << "the same picture beside the X";
        // Saved for inspection; the results of the saves are not checked.
        on.save(QString::fromStdString(testsupport::artefactDir() + "/tray-capture-on.png"));
        off.save(QString::fromStdString(testsupport::artefactDir() + "/tray-capture-off.png"));

        // A right press inside the result page opens the menu there and never reaches the page.
        webView(form)->load(QUrl(QStringLiteral("about:blank")));
        QWidget* page = nullptr;
        processEventsUntil(
            [&] {
                page = webView(form)->focusProxy();
                return page != nullptr;
            },
            10s);
        ASSERT_TRUE(page);
        bool pageSawIt = false;
        // Notes any press that reaches the page, and returns false so that it never consumes one
        // itself.
        struct Spy : QObject {
            bool* seen;
            explicit Spy(bool* s) : seen(s) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::MouseButtonPress) *seen = true;
                return false;
            }
        } spy(&pageSawIt);
        page->installEventFilter(&spy);
        // Both a right press and a right double click must open the menu; the menu is hidden after
        // each so the next check starts with it closed.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            QMouseEvent press(type, QPointF(20, 20), page->mapToGlobal(QPointF(20, 20)), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(page, &press);
            EXPECT_TRUE(form.PopupMenu1->isVisible());
            form.PopupMenu1->hide();
        }
        // Still false here means the page's filter never saw either right press.
        EXPECT_FALSE(pageSawIt);
        // A left press passes to the page.
        QMouseEvent left(QEvent::MouseButtonPress, QPointF(20, 20), page->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &left);
        EXPECT_FALSE(form.PopupMenu1->isVisible());
        EXPECT_TRUE(pageSawIt);

        // A right click elsewhere in the main window opens the same menu.
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, QPoint(400, 30));
        // The click goes to the window handle, so the menu comes from the form's own event
        // handling; it is polled for up to two seconds.
        processEventsUntil([&] { return form.PopupMenu1->isVisible(); }, 2s);
        EXPECT_TRUE(form.PopupMenu1->isVisible());
        form.PopupMenu1->hide();
    });
}

TEST_F(Window, HelpOpensAfterClosingTheOpenHelpWindow)
{
    testsupport::TempDir folder;
    writeDictionaryFiles(folder.path());
    // Stands in for the desktop's default program: it notes what it was asked to open.
    folder.write("bin/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../opened\"\n");
    // owner_all gives the owner read, write and execute rights, which makes the script runnable.
    std::filesystem::permissions(folder.file("bin/xdg-open"), std::filesystem::perms::owner_all);
    // Putting the script's folder first in PATH makes it the xdg-open found. The child sets PATH
    // itself, so only the scenario sees the change.
    const std::string path = folder.path() + "/bin:" + std::getenv("PATH");
    // A separate window carrying the help's title, started before the scenario; readLine waits up
    // to 20 seconds for a line from it before the test goes on.
    ChildProcess helpWindow({GTK_TEXT_WINDOW, "help", "900", "40", "漢字屬性字典"});
    ASSERT_TRUE(helpWindow.readLine(20s));

    runScenario(
        [&] {
            setenv("PATH", path.c_str(), 1);
            auto application = makeApplication();
            testsupport::RecordedBoxes boxes;
            TFormMain form;
            form.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));

            // Missing help file: the message, and the help window stays.
            clickOn(form.EditHZ);
            pressKey(&form, Qt::Key_F1);
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.lines()[0], "Information: Help file not found.");
            EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
            EXPECT_EQ(boxes.boxes()[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
            EXPECT_TRUE(x11::findTopLevelWindow("漢字屬性字典"));

            // With the file: Shift+F1 in the query box closes the help window and opens the file;
            // the query box gets the key as well.
            testsupport::writeFile(folder.file("Zuvdex.chm"), "help");
            int keysInEdit = 0;
            // Counts the F1 presses that reach the query box; returning false lets each one
            // through.
            struct KeySpy : QObject {
                int* count;
                explicit KeySpy(int* c) : count(c) {}
                bool eventFilter(QObject*, QEvent* event) override
                {
                    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
                        ++*count;
                    return false;
                }
            } spy(&keysInEdit);
            form.EditHZ->installEventFilter(&spy);
            // A count of 1 shows the key reached the query box as well as the help action. No
            // second box appears because the file now exists.
            pressKey(&form, Qt::Key_F1, Qt::ShiftModifier);
            EXPECT_EQ(keysInEdit, 1);
            EXPECT_EQ(boxes.boxes().size(), 1u);
            EXPECT_FALSE(x11::findTopLevelWindow("漢字屬性字典"));
            // The fake xdg-open writes the file opened only when it is called, so the file's
            // appearance within five seconds shows the help file was handed to it.
            EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(folder.file("opened")); }, 5s));

            // The help image does the same.
            form.Image7Click();
            // Each call of the script appends one line, so two lines mean the image opened the
            // help a second time.
            EXPECT_TRUE(waitFor(
                [&] {
                    std::ifstream in(folder.file("opened"));
                    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n') == 2;
                },
                5s));
        },
        folder.path());
    EXPECT_EQ(helpWindow.wait(5s), 0) << "the help window was not closed";
    std::ifstream opened(folder.file("opened"));
    std::string line;
    std::getline(opened, line);
    // The first line holds the argument the script got: the help file's full path inside the
    // working folder the child ran in.
    EXPECT_EQ(line, folder.path() + "/Zuvdex.chm");
}

TEST_F(Window, HelpWindowTitles)
{
    // Accepted titles are the exact help title, or a non-empty name followed by ": " and that
    // title. Rejected are an empty name, a name with no colon, text after the title, a shortened
    // title and empty text.
    const std::pair<const char*, bool> titles[] = {
        {"漢字屬性字典", true},
        {"xCHM v. 1.35: 漢字屬性字典", true},   // the desktop's CHM viewer names itself first
        {"Viewer: 漢字屬性字典", true},
        {": 漢字屬性字典", false},               // no viewer's name
        {"Notes 漢字屬性字典", false},           // the title only ends with the help's
        {"xCHM v. 1.35: 漢字屬性字典 (2)", false},
        {"漢字屬性", false},
        {"", false},
    };
    for (auto [title, help] : titles) EXPECT_EQ(isHelpWindowTitle(title), help) << title;
}

// The help on this desktop as a user meets it: F1 opens the staged help file with the desktop's
// default program (the CHM viewer), and a second F1 closes that viewer before opening it again.
TEST_F(Window, F1TwiceLeavesOneHelpViewer)
{
    testsupport::TempDir folder;
    writeDictionaryFiles(folder.path());
    std::filesystem::copy_file(testsupport::stageDir() + "/Zuvdex.chm", folder.file("Zuvdex.chm"));
    // Collects every top-level window whose title passes isHelpWindowTitle, read afresh at each
    // call.
    const auto helpWindows = [] {
        std::vector<x11::WindowId> windows;
        for (x11::WindowId window : x11::topLevelWindows())
            if (isHelpWindowTitle(x11::windowTitle(window))) windows.push_back(window);
        return windows;
    };
    runScenario(
        [&] {
            auto application = makeApplication();
            testsupport::RecordedBoxes boxes;
            TFormMain form;
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            clickOn(form.EditHZ);

            pressKey(&form, Qt::Key_F1);
            std::vector<x11::WindowId> shown;
            // The first F1 must produce exactly one viewer within 30 seconds, titled by the
            // desktop's CHM viewer.
            ASSERT_TRUE(waitFor([&] { return (shown = helpWindows()).size() == 1; }, 30s)) << "no help viewer";
            EXPECT_EQ(x11::windowTitle(shown.front()), "xCHM v. 1.35: 漢字屬性字典");
            // A new viewer may get the closed one's window id: viewers differ by their process.
            const int32_t firstViewer = x11::windowPid(shown.front());
            // A positive pid shows the window reports its process, which the second check compares
            // against.
            ASSERT_GT(firstViewer, 0);

            // The second F1 passes only when the single help window belongs to a new process, so
            // the first viewer was closed and another started.
            pressKey(&form, Qt::Key_F1);
            EXPECT_TRUE(waitFor(
                [&] {
                    shown = helpWindows();
                    return shown.size() == 1 && x11::windowPid(shown.front()) != firstViewer;
                },
                30s))
                << "help windows: " << helpWindows().size();
            // The viewer that F1 started is the only one, also once every start has settled.
            processEventsUntil([] { return false; }, 2s);
            // The loop above never returns true, so it runs for the full two seconds; any viewer
            // that starts late is counted here.
            EXPECT_EQ(helpWindows().size(), 1u);
            // No message box may appear, which rules out the path for a missing help file.
            EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
            // Closes each remaining viewer, waiting up to five seconds for each one.
            for (x11::WindowId window : helpWindows()) x11::closeWindow(window, 5s);
        },
        folder.path());
}

TEST_F(Window, AboutBoxShowsTheSameBoxEachTime)
{
    runScenario([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        // One dialog object, parented to the form, is shown twice, so the second showing reuses
        // the same box.
        TdlgAbout about(&form);
        form.show();
        for (int time = 0; time < 2; ++time) {
            bool inspected = false;
            // The check is queued before Label12Click, which returns only after the box is closed.
            // The timer fires while the box is up, inspects it and then closes it: by a click on
            // Image6 the first time and by close() the second time.
            QTimer::singleShot(200, [&] {
                inspected = true;
                EXPECT_TRUE(about.isVisible());
                EXPECT_TRUE(about.isModal());
                EXPECT_EQ(about.windowTitle(), QStringLiteral("版权说明"));
                EXPECT_EQ(about.size(), QSize(345, 244));
                EXPECT_EQ(about.palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xEE));
                EXPECT_EQ(about.Label1->text(), QStringLiteral(" Zuvan码电子字典 2.0版"));
                const QString credits = about.Memo1->toPlainText();
                for (const char* source : {"Unihan", "Unicode License", "CC-CEDICT", "CC BY-SA 4.0", "WenQuanYi",
                                           "espeak-ng", "GPLv3"})
                    EXPECT_TRUE(credits.contains(QString::fromUtf8(source))) << source;
                EXPECT_TRUE(about.Memo1->isReadOnly());
                EXPECT_FALSE(about.ButtonOK->isVisibleTo(&about));
                about.grab().save(QString::fromStdString(testsupport::artefactDir() + "/about-box.png"));
                if (time == 0)
                    QTest::mouseClick(about.Image6, Qt::LeftButton);
                else
                    about.close();
            });
            form.Label12Click();
            // inspected being true proves the timer ran while Label12Click was still in progress.
            EXPECT_TRUE(inspected);
            EXPECT_FALSE(about.isVisible());
        }
        // No message box was raised along the way.
        EXPECT_TRUE(boxes.lines().empty());
    });
}

TEST_F(Window, MessageBoxesAreRealModalBoxes)
{
    runScenario([] {
        auto application = makeApplication();
        struct Case {
            uint32_t style;
            QMessageBox::Icon icon;
            QMessageBox::StandardButton press;
            int answer;
        };
        // Each style's icon flag selects the Qt icon, and a style with no icon flag gives NoIcon.
        const Case cases[] = {
            {platform::MB_OK, QMessageBox::NoIcon, QMessageBox::Ok, platform::IDOK},
            {platform::MB_OK | platform::MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok, platform::IDOK},
            {platform::MB_OK | platform::MB_ICONERROR, QMessageBox::Critical, QMessageBox::Ok, platform::IDOK},
            {platform::MB_YESNO | platform::MB_ICONQUESTION, QMessageBox::Question, QMessageBox::No, platform::IDNO},
            {platform::MB_OKCANCEL | platform::MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Cancel,
             platform::IDCANCEL},
        };
        for (const Case& c : cases) {
            // Each case queues an inspection 100 ms ahead. showQtMessageBox then blocks until the
            // timer finds the active modal QMessageBox and presses the chosen button.
            QTimer::singleShot(100, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                EXPECT_TRUE(box);
                if (!box) return;
                EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
                EXPECT_EQ(box->text(), QStringLiteral("Zuvan码电子字典已经运行!"));
                EXPECT_EQ(box->icon(), c.icon);
                EXPECT_TRUE(box->isModal());
                box->button(c.press)->click();
            });
            platform::MessageBoxRequest request;
            request.text = u"Zuvan码电子字典已经运行!";
            request.caption = u"提示";
            request.style = c.style;
            // The return value is the platform answer for the pressed button: Ok gives IDOK, No
            // gives IDNO and Cancel gives IDCANCEL.
            EXPECT_EQ(showQtMessageBox(request), c.answer);
        }
    });
}
