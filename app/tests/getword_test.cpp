// The capture control against real windows: a GTK window showing 我们学习汉字 on a private X
// server and session bus.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>

#include <algorithm>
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

class CaptureOnDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        desktop_ = new PrivateDesktop;
        writeDictionaryFiles(".");
    }
    static void TearDownTestSuite() { delete desktop_; }
    static PrivateDesktop* desktop_;
};
PrivateDesktop* CaptureOnDesktop::desktop_ = nullptr;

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
            auto found = getword::accessibleTextAt(client->pid, centre.x(), centre.y(), 1.0);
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
            auto found = getword::accessibleTextAt(client->pid, firstX - 30, firstY, 1.0);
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
        auto found = getword::accessibleTextAt(client->pid, x, y, getword::applicationScale(client->pid));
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

void notificationScenario()
{
    auto application = makeApplication();
    NotifyWindow window;
    TGetWord control;
    control.SetNofityWnd(&window);
    control.SetDelay(300);
    QCursor::setPos(10, 10);
    control.EnableCursorCapture(1);
    processEventsUntil([] { return false; }, 400ms);
    window.messages.clear();
    window.delays.clear();

    // One message per new resting point, never before the delay.
    for (QPoint point : {QPoint(100, 100), QPoint(200, 120)}) {
        QCursor::setPos(point);
        window.sinceRest.start();
        processEventsUntil([] { return false; }, 900ms);
    }
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0], platform::registerWindowMessage("TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG"));
    for (qint64 delay : window.delays) EXPECT_GE(delay, 300);

    // A pointer that moves on before the delay is over gives nothing for the points it passed.
    window.messages.clear();
    for (int step = 0; step < 6; ++step) {
        QCursor::setPos(300 + 10 * step, 300);
        processEventsUntil([] { return false; }, 100ms);
    }
    EXPECT_TRUE(window.messages.empty());
    processEventsUntil([&] { return !window.messages.empty(); }, 1s);
    EXPECT_EQ(window.messages.size(), 1u);

    // Stopped: no message however the pointer rests.
    control.EnableCursorCapture(0);
    window.messages.clear();
    QCursor::setPos(500, 500);
    processEventsUntil([] { return false; }, 700ms);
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

bool accessibilityEnabled()
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                                  "Get", g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"),
                                                  G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    bool enabled = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        enabled = g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return enabled;
}

void setAccessibilityEnabled(bool enabled)
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(enabled)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    g_object_unref(bus);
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

    setAccessibilityEnabled(false);
    EXPECT_FALSE(accessibilityEnabled());
    EXPECT_EQ(invoke(dispatch, 5, {makeI2(1)}, &result.get()), S_OK);
    EXPECT_EQ(result->vt, VT_I2);
    EXPECT_TRUE(control.capturing());
    EXPECT_TRUE(accessibilityEnabled()) << "capture switches the desktop's accessibility on";
    EXPECT_EQ(invoke(dispatch, 5, {makeI2(0)}, &result.get()), S_OK);
    EXPECT_FALSE(control.capturing());

    // GetString and FreeString with a text and a position by reference.
    const int x = text.centres.at(2).x(), y = text.centres.at(2).y();
    BSTR string = nullptr;
    int32_t pos = -1;
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(x), makeI4(y), makeBstrRef(&string), makeI4Ref(&pos)}, &result.get()),
              S_OK);
    EXPECT_EQ(result->vt, VT_I2);
    EXPECT_NE(result->iVal, 0);
    EXPECT_EQ(bstrView(string), Sample);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(invoke(dispatch, 8, {makeBstrRef(&string)}, &result.get()), S_OK);
    EXPECT_EQ(string, nullptr);

    // Calls that do not fit the interface.
    uint32_t argErr = 99;
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(x)}, &result.get()), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(dispatch, 7, {makeI4(x), makeI4(y), makeI4(0), makeI4Ref(&pos)}, &result.get(), &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);
    EXPECT_EQ(invoke(dispatch, 3, {}, &result.get()), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(dispatch, 2, {makeI4(424242)}, &result.get()), S_OK);
    EXPECT_EQ(control.notifyWindow(), nullptr) << "a handle of no window";
}

void selectionScenario()
{
    auto application = makeApplication();
    TGetWord control;
    // Bare desktop: nothing under the point, nothing selected.
    EXPECT_FALSE(control.textAt(3, 1000));
    QGuiApplication::clipboard()->setText(QStringLiteral("选中的文字"), QClipboard::Selection);
    processEventsUntil([] { return false; }, 100ms);
    auto selected = control.textAt(3, 1000);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->text, u"选中的文字");
    EXPECT_EQ(selected->index, -1);
}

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

TEST_F(CaptureOnDesktop, SelectionStandsInWhereNoTextIsExposed)
{
    auto child = testsupport::runInChild([] {
        selectionScenario();
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
