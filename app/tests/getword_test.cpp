// The capture control against real windows on a private X server and session bus: GTK and Qt
// windows whose accessibility trees hide their text from a plain descent, a program that stops
// answering, a bare X window that owns the selection, and the desktop's accessibility switch.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <map>
#include <sstream>

#include <platform/com.h>
#include <platform/messages.h>
#include <registered_message_event.h>
#include <testsupport.h>

#include "accessibletext.h"
#include "appsupport.h"
#include "desktop.h"
#include "getword.h"
#include "x11/x11windows.h"

using namespace apptest;

namespace {

const std::u16string Sample = u"我们学习汉字";

class CaptureOnDesktop : public DesktopSuite {};

}  // namespace

// Each scenario runs in a child of its own: the accessibility and X connections are made there.
TEST_F(CaptureOnDesktop, TextAndIndexOfEveryCharacterUnderThePointer)
{
    GtkTextWindow window = showGtkText("我们学习汉字", 100, 100);
    ASSERT_EQ(window.centres.size(), Sample.size());
    auto child = testsupport::runInChild([&] {
        for (const auto& [index, centre] : window.centres) {
            SCOPED_TRACE(index);
            auto client = x11::clientWindowAt(centre.x(), centre.y());
            EXPECT_TRUE(client);
            if (!client) continue;
            EXPECT_EQ(client->pid, window.process->pid());
            auto found = getword::accessibleTextAt(client->pid, centre.x(), centre.y(), 1.0).text;
            EXPECT_TRUE(found);
            if (!found) continue;
            EXPECT_EQ(found->text, Sample);
            EXPECT_EQ(found->index, index);
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(CaptureOnDesktop, PointBesideTheTextHasNoCharacter)
{
    GtkTextWindow window = showGtkText("我们学习汉字", 100, 300);
    ASSERT_FALSE(window.centres.empty());
    auto child = testsupport::runInChild([&] {
        // The label's padding: inside the window, left of the first character.
        const int firstX = window.centres.at(0).x(), firstY = window.centres.at(0).y();
        auto client = x11::clientWindowAt(firstX - 30, firstY);
        EXPECT_TRUE(client);
        if (client) {
            auto found = getword::accessibleTextAt(client->pid, firstX - 30, firstY, 1.0).text;
            if (found) {
                EXPECT_EQ(found->index, -1);
            }
        }
        EXPECT_FALSE(x11::clientWindowAt(5, 5));  // bare root window: nobody's
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(CaptureOnDesktop, ScaledApplicationIsAskedInItsOwnCoordinates)
{
    GtkTextWindow window = showGtkText("我们学习汉字", 100, 500, {"GDK_SCALE=2"});
    ASSERT_EQ(window.centres.size(), Sample.size());
    auto child = testsupport::runInChild([&] {
        const int x = window.centres.at(2).x(), y = window.centres.at(2).y();
        auto client = x11::clientWindowAt(x, y);
        EXPECT_TRUE(client);
        if (!client) return 1;
        EXPECT_EQ(getword::applicationScale(client->pid), 2.0);
        auto found = getword::accessibleTextAt(client->pid, x, y, getword::applicationScale(client->pid)).text;
        EXPECT_TRUE(found);
        if (!found) return 1;
        EXPECT_EQ(found->text, Sample);
        EXPECT_EQ(found->index, 2);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

namespace {

int childVerdict() { return ::testing::Test::HasFailure() ? 1 : 0; }

// Records the registered messages that reach it, with the time since the pointer came to rest.
class NotifyWindow : public QWidget {
public:
    std::vector<uint32_t> messages;
    QElapsedTimer sinceRest;
    std::vector<qint64> delays;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != RegisteredMessageEvent::EventType) return QWidget::event(event);
        messages.push_back(static_cast<RegisteredMessageEvent*>(event)->messageId());
        delays.push_back(sinceRest.elapsed());
        return true;
    }
};

void idle(std::chrono::milliseconds time)
{
    processEventsUntil([] { return false; }, time);
}

// A capturing control with a window for its messages, the pointer first on the bare desktop.
struct Watcher {
    std::unique_ptr<QApplication> application = makeApplication();
    NotifyWindow window;
    TGetWord control;

    explicit Watcher(int delay = 150)
    {
        control.SetNofityWnd(&window);
        control.SetDelay(delay);
        movePointer(3, 1020);
        control.EnableCursorCapture(1);
        idle(std::chrono::milliseconds(delay + 300));
        window.messages.clear();
        window.delays.clear();
    }

    // Rests the pointer on point; true when the capture message came for it.
    bool restOn(QPoint point, std::chrono::milliseconds timeout = 5s)
    {
        const size_t before = window.messages.size();
        window.sinceRest.start();
        movePointer(point.x(), point.y());
        return processEventsUntil([&] { return window.messages.size() > before; }, timeout);
    }

    // What GetString answers at point: the text and the position, nullopt for an answer of 0.
    std::optional<getword::TextAtPoint> stringAt(QPoint point)
    {
        platform::com::BSTR string = nullptr;
        int32_t pos = -1;
        if (!control.GetString(point.x(), point.y(), &string, &pos)) {
            platform::com::sysFreeString(string);
            return std::nullopt;
        }
        getword::TextAtPoint found{std::u16string(platform::com::bstrView(string)), pos};
        control.FreeString(&string);
        return found;
    }

    // Rests on point and answers what GetString then gives there.
    std::optional<getword::TextAtPoint> captureAt(QPoint point)
    {
        if (!restOn(point)) {
            ADD_FAILURE() << "no capture message for " << point.x() << "," << point.y();
            return std::nullopt;
        }
        return stringAt(point);
    }
};

void notificationScenario()
{
    Watcher watcher(300);
    NotifyWindow& window = watcher.window;

    // One message per new resting point, never before the delay.
    for (QPoint point : {QPoint(100, 100), QPoint(200, 120)}) {
        window.sinceRest.start();
        movePointer(point.x(), point.y());
        idle(900ms);
    }
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0], platform::registerWindowMessage("TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG"));
    for (qint64 delay : window.delays) EXPECT_GE(delay, 300);

    // A pointer that moves on before the delay is over gives nothing for the points it passed.
    window.messages.clear();
    for (int step = 0; step < 6; ++step) {
        movePointer(300 + 10 * step, 300);
        idle(100ms);
    }
    EXPECT_TRUE(window.messages.empty());
    processEventsUntil([&] { return !window.messages.empty(); }, 1s);
    EXPECT_EQ(window.messages.size(), 1u);

    // Stopped: no message however the pointer rests.
    watcher.control.EnableCursorCapture(0);
    window.messages.clear();
    movePointer(500, 500);
    idle(700ms);
    EXPECT_TRUE(window.messages.empty());
}

// Calls a method of the control by its dispatch id; the arguments in declaration order.
platform::com::HRESULT invoke(platform::com::IDispatch* dispatch, platform::com::DISPID id,
                              std::vector<platform::com::VARIANT> args, platform::com::VARIANT* result,
                              uint32_t* argErr = nullptr)
{
    std::reverse(args.begin(), args.end());
    platform::com::DISPPARAMS params;
    params.rgvarg = args.data();
    params.cArgs = static_cast<uint32_t>(args.size());
    return dispatch->Invoke(id, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &params, result, nullptr,
                            argErr);
}

void dispatchScenario(const GtkTextWindow& text)
{
    using namespace platform::com;
    auto application = makeApplication();
    NotifyWindow window;
    TGetWord control;
    IDispatch* dispatch = control.dispatch();

    const char16_t* names[] = {u"GetString"};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, TGetWord::DispIdGetString);

    ScopedVariant result;
    EXPECT_EQ(invoke(dispatch, 2, {makeI4(getword::windowHandle(&window))}, &result.get()), S_OK);
    EXPECT_EQ(control.notifyWindow(), &window);
    EXPECT_EQ(invoke(dispatch, 4, {makeI4(250)}, &result.get()), S_OK);
    EXPECT_EQ(control.delay(), 250);
    EXPECT_EQ(invoke(dispatch, 5, {makeI2(1)}, &result.get()), S_OK);
    EXPECT_EQ(result->vt, VT_I2);
    EXPECT_TRUE(control.capturing());

    // GetString and FreeString with a text and a position by reference, where the pointer rests.
    const QPoint point = text.centres.at(2);
    movePointer(point.x(), point.y());
    ASSERT_TRUE(processEventsUntil([&] { return !window.messages.empty(); }, 5s));
    BSTR string = nullptr;
    int32_t pos = -1;
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(point.x()), makeI4(point.y()), makeBstrRef(&string), makeI4Ref(&pos)},
                     &result.get()),
              S_OK);
    EXPECT_EQ(result->vt, VT_I2);
    EXPECT_NE(result->iVal, 0);
    EXPECT_EQ(bstrView(string), Sample);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(invoke(dispatch, 8, {makeBstrRef(&string)}, &result.get()), S_OK);
    EXPECT_EQ(string, nullptr);

    // Another point than the resting one: nothing was prepared there.
    pos = -1;
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(point.x() + 40), makeI4(point.y()), makeBstrRef(&string), makeI4Ref(&pos)},
                     &result.get()),
              S_OK);
    EXPECT_EQ(result->iVal, 0);
    EXPECT_EQ(string, nullptr);
    EXPECT_EQ(pos, -1);

    EXPECT_EQ(invoke(dispatch, 5, {makeI2(0)}, &result.get()), S_OK);
    EXPECT_FALSE(control.capturing());

    // Calls that do not fit the interface.
    uint32_t argErr = 99;
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(point.x())}, &result.get()), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(point.x()), makeI4(point.y()), makeI4(0), makeI4Ref(&pos)}, &result.get(),
                     &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);
    EXPECT_EQ(invoke(dispatch, 3, {}, &result.get()), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(dispatch, 2, {makeI4(424242)}, &result.get()), S_OK);
    EXPECT_EQ(control.notifyWindow(), nullptr) << "a handle of no window";
}

const std::string Sentence = "学习中文的电子字典很好用";
const std::u16string Sentence16 = u"学习中文的电子字典很好用";

}  // namespace

TEST_F(CaptureOnDesktop, RestingPointerNotifiesOncePerNewPoint)
{
    auto child = testsupport::runInChild([] {
        notificationScenario();
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(CaptureOnDesktop, MethodsAreCallableByDispatchId)
{
    GtkTextWindow text = showGtkText("我们学习汉字", 100, 700);
    ASSERT_EQ(text.centres.size(), Sample.size());
    auto child = testsupport::runInChild([&] {
        dispatchScenario(text);
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Rests on characters along the sentence in the window that argv starts: each is found with
// its index in the whole text.
void expectEveryRestFindsItsCharacter(const std::vector<std::string>& argv)
{
    GtkTextWindow text = showTextWindow(argv, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ASSERT_EQ(text.centres.size(), Sentence16.size());
    auto child = testsupport::runInChild([&] {
        Watcher watcher;
        for (int index : {0, 4, 7, 11}) {
            SCOPED_TRACE(index);
            std::optional<getword::TextAtPoint> found = watcher.captureAt(text.centres.at(index));
            EXPECT_TRUE(found);
            if (!found) continue;
            EXPECT_EQ(found->text, Sentence16);
            EXPECT_EQ(found->index, index);
        }
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Structures seen in editors people use, where the toolkit's own descent stops short.
TEST_F(CaptureOnDesktop, TextViewInsideANotebookWithHiddenTabs)
{
    expectEveryRestFindsItsCharacter({GTK_NOTEBOOK_WINDOW, Sentence, "100", "100"});
}

TEST_F(CaptureOnDesktop, TextEditBelowAnOverlappingSibling)
{
    expectEveryRestFindsItsCharacter({QT_TEXT_WINDOW, "overlap", Sentence, "100", "400"});
}

TEST_F(CaptureOnDesktop, TextThatAnswersNoOffsetAtAPoint)
{
    expectEveryRestFindsItsCharacter({QT_TEXT_WINDOW, "nooffset", Sentence, "100", "700"});
}

// As web browsers answer for a while after the first question: a section that says it is not
// showing and has no extents holds the text, and the first rest meets the text before its
// characters have boxes, or while its program is too busy to answer within the search's time.
TEST_F(CaptureOnDesktop, TextInAnUnplacedSectionThatIsPlacedLate)
{
    expectEveryRestFindsItsCharacter({QT_TEXT_WINDOW, "unplaced", Sentence, "100", "100"});
}

TEST_F(CaptureOnDesktop, TextOfAProgramBusyAfterTheFirstQuestion)
{
    expectEveryRestFindsItsCharacter({QT_TEXT_WINDOW, "busy", Sentence, "100", "400"});
}

// A program that stops answering costs the capture thread its timeouts; the window's own
// event loop keeps running meanwhile, and capture works again once the program answers.
TEST_F(CaptureOnDesktop, StoppedProgramNeverFreezesTheWindow)
{
    GtkTextWindow text = showGtkText("我们学习汉字", 100, 400);
    ASSERT_EQ(text.centres.size(), Sample.size());
    auto child = testsupport::runInChild([&] {
        Watcher watcher;
        EXPECT_TRUE(watcher.captureAt(text.centres.at(1))) << "the program answers before it stops";
        kill(text.process->pid(), SIGSTOP);

        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        sinceTick.start();
        ticks.start(10);
        EXPECT_TRUE(watcher.restOn(text.centres.at(3))) << "the rest is reported without the program's text";
        EXPECT_FALSE(watcher.stringAt(text.centres.at(3)));
        idle(500ms);
        ticks.stop();
        EXPECT_LT(longestGap, getword::AccessibilityTimeout.count()) << "the event loop waited for the program";

        kill(text.process->pid(), SIGCONT);
        idle(300ms);
        std::optional<getword::TextAtPoint> found = watcher.captureAt(text.centres.at(4));
        EXPECT_TRUE(found);
        if (found) {
            EXPECT_EQ(found->index, 4);
        }
        return childVerdict();
    });
    kill(text.process->pid(), SIGCONT);
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Select, then point: a window without accessibility hands over its program's selection once,
// from its first character; another program's window hands over nothing.
TEST_F(CaptureOnDesktop, SelectionOfTheWindowUnderThePointerIsHandedOverOnce)
{
    ChildProcess selecting({X11_SELECTION_WINDOW, "100", "100", "选中的文字"});
    ChildProcess other({X11_SELECTION_WINDOW, "600", "100"});
    ASSERT_EQ(selecting.readLine(10s), "ready");
    ASSERT_EQ(other.readLine(10s), "ready");
    auto child = testsupport::runInChild([&] {
        Watcher watcher;
        EXPECT_FALSE(watcher.captureAt({700, 150})) << "the selection belongs to another program";
        std::optional<getword::TextAtPoint> found = watcher.captureAt({200, 150});
        EXPECT_TRUE(found);
        if (found) {
            EXPECT_EQ(found->text, u"选中的文字");
            EXPECT_EQ(found->index, 0);
        }
        EXPECT_FALSE(watcher.captureAt({220, 160})) << "handed over once";

        EXPECT_TRUE(selecting.writeLine("select 别的字"));
        EXPECT_EQ(selecting.readLine(5s), "selected");
        found = watcher.captureAt({240, 150});
        EXPECT_TRUE(found);
        if (found) {
            EXPECT_EQ(found->text, u"别的字");
            EXPECT_EQ(found->index, 0);
        }

        // A long selection comes cut to the window of text that accessible text also gets.
        std::string longSelection;
        for (int i = 0; i < 1300; ++i) longSelection += "汉";
        EXPECT_TRUE(selecting.writeLine("select " + longSelection));
        EXPECT_EQ(selecting.readLine(5s), "selected");
        found = watcher.captureAt({260, 150});
        EXPECT_TRUE(found);
        if (found) {
            EXPECT_EQ(found->text, std::u16string(2 * getword::TextWindowChars + 1, u'汉'));
            EXPECT_EQ(found->index, 0);
        }
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// With capture bound to Shift, the user points first and presses Shift afterwards: the
// change of keys counts as a new rest, and so does letting go.
TEST_F(CaptureOnDesktop, ShiftPressedWhileThePointerRestsIsANewRest)
{
    GtkTextWindow text = showGtkText("我们学习汉字", 100, 550);
    ASSERT_EQ(text.centres.size(), Sample.size());
    auto child = testsupport::runInChild([&] {
        Watcher watcher(200);
        const QPoint point = text.centres.at(3);
        EXPECT_TRUE(watcher.restOn(point));
        idle(400ms);
        EXPECT_EQ(watcher.window.messages.size(), 1u) << "one message for one rest";

        watcher.window.sinceRest.start();
        holdShift(true);
        EXPECT_TRUE(processEventsUntil([&] { return watcher.window.messages.size() == 2; }, 2s));
        EXPECT_GE(watcher.window.delays.back(), 200);
        EXPECT_EQ(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier, Qt::ShiftModifier);
        std::optional<getword::TextAtPoint> found = watcher.stringAt(point);
        EXPECT_TRUE(found);
        if (found) {
            EXPECT_EQ(found->index, 3);
        }

        holdShift(false);
        EXPECT_TRUE(processEventsUntil([&] { return watcher.window.messages.size() == 3; }, 2s));
        return childVerdict();
    });
    holdShift(false);
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Capture turns the desktop's accessibility on; stopping the capture, or the program's end,
// puts back what the user had. The switch answers from a thread of its own: the control's calls
// return at once, and its end waits for what was asked.
TEST_F(CaptureOnDesktop, AccessibilitySwitchIsRestored)
{
    auto child = testsupport::runInChild([] {
        auto application = makeApplication();
        const auto switchBecomes = [](bool enabled) {
            return processEventsUntil([&] { return accessibilityEnabled() == enabled; }, 5s);
        };
        setAccessibilityEnabled(false);
        {
            TGetWord control;
            control.EnableCursorCapture(1);
            EXPECT_TRUE(switchBecomes(true)) << "capture switches the desktop's accessibility on";
            control.EnableCursorCapture(0);
            EXPECT_TRUE(switchBecomes(false)) << "stopped: switched off again";
            control.EnableCursorCapture(1);
            EXPECT_TRUE(switchBecomes(true));
        }
        EXPECT_FALSE(accessibilityEnabled()) << "the control's end switches it off";

        {
            TGetWord control;
            control.EnableCursorCapture(1);
            EXPECT_TRUE(switchBecomes(true));
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            QCoreApplication::exec();
        }
        EXPECT_FALSE(accessibilityEnabled()) << "the program's end switches it off";

        setAccessibilityEnabled(true);
        {
            TGetWord control;
            control.EnableCursorCapture(1);
            control.EnableCursorCapture(0);
        }
        EXPECT_TRUE(accessibilityEnabled()) << "the user's own setting stays";

        // Asked on and off at once, the switch ends as the user had it.
        setAccessibilityEnabled(false);
        {
            TGetWord control;
            for (int i = 0; i < 5; ++i) {
                control.EnableCursorCapture(1);
                control.EnableCursorCapture(0);
            }
        }
        EXPECT_FALSE(accessibilityEnabled());
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
