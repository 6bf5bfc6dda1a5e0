#include "getword.h"

#include <QCoreApplication>

#include <algorithm>

#include <platform/messages.h>
#include <registered_message_event.h>

TGetWord::TGetWord(QObject* parent)
    : QObject(parent),
      thread_([this] {
          // On the capture thread: the message leaves from the control's own thread.
          QMetaObject::invokeMethod(this, [this] { notify(); }, Qt::QueuedConnection);
      })
{
    setObjectName(QStringLiteral("GetWord"));
    captureOkMessage_ = platform::registerWindowMessage(CaptureOkMessageName);
    thread_.setDelay(delay_);
    // The desktop's switch goes back to what the user had, also when the program ends
    // without stopping the capture first.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { accessibilitySwitch_.restore(); });
}

TGetWord::~TGetWord() = default;

void TGetWord::SetNofityWnd(QWidget* window) { notifyWindow_ = window; }

void TGetWord::SetDelay(int32_t delay)
{
    delay_ = std::max<int32_t>(0, delay);
    thread_.setDelay(delay_);
}

int16_t TGetWord::EnableCursorCapture(int16_t enable)
{
    capturing_ = enable != 0;
    if (capturing_) {
        // Toolkits that expose their text only when the desktop's accessibility is on read the
        // switch when they start: turn it on before the user points at them.
        accessibilitySwitch_.turnOn();
    } else {
        accessibilitySwitch_.restore();
    }
    thread_.watch(capturing_);
    return 1;
}

void TGetWord::notify()
{
    if (capturing_ && notifyWindow_)
        QCoreApplication::postEvent(notifyWindow_, new RegisteredMessageEvent(captureOkMessage_));
}

int16_t TGetWord::GetString(int32_t x, int32_t y, platform::com::BSTR* string, int32_t* pos)
{
    if (!string || !pos) return 0;
    std::optional<getword::TextAtPoint> found = thread_.preparedAt({x, y});
    if (!found) return 0;
    platform::com::BSTR text = platform::com::sysAllocString(found->text);
    if (!text) return 0;
    platform::com::sysFreeString(*string);
    *string = text;
    *pos = found->index;
    return 1;
}

int16_t TGetWord::FreeString(platform::com::BSTR* string)
{
    if (string) {
        platform::com::sysFreeString(*string);
        *string = nullptr;
    }
    return 1;
}

platform::com::IDispatch* TGetWord::dispatch() { return &dispatch_; }
