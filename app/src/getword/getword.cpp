#include "getword.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>

#include <platform/messages.h>
#include <registered_message_event.h>

#include "../x11/x11windows.h"

namespace {

// How often the pointer is looked at: the notification comes at most this late after the delay.
constexpr int WatchIntervalMs = 10;

// The PRIMARY selection (what the user last selected anywhere), bounded like accessible text.
std::optional<getword::TextAtPoint> selectedText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection()) return std::nullopt;
    QString text = clipboard->text(QClipboard::Selection);
    if (text.isEmpty()) return std::nullopt;
    text.truncate(2 * getword::TextWindowChars + 1);
    if (text.back().isHighSurrogate()) text.chop(1);
    getword::TextAtPoint result;
    result.text.assign(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    result.index = -1;  // a selection says nothing of the character under the pointer
    return result;
}

}  // namespace

TGetWord::TGetWord(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("GetWord"));
    captureOkMessage_ = platform::registerWindowMessage(CaptureOkMessageName);
    watch_.setInterval(WatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &TGetWord::watchPointer);
}

void TGetWord::SetNofityWnd(QWidget* window) { notifyWindow_ = window; }

void TGetWord::SetDelay(int32_t delay) { delay_ = std::max<int32_t>(0, delay); }

int16_t TGetWord::EnableCursorCapture(int16_t enable)
{
    if (!enable) {
        watch_.stop();
        return 1;
    }
    // Toolkits that expose their text only when the desktop's accessibility is on read the
    // switch when they start: turn it on before the user points at them.
    getword::enableDesktopAccessibility();
    getword::prepareAccessibility();
    notifiedPoint_.reset();
    lastPoint_ = QCursor::pos();
    restingSince_.start();
    watch_.start();
    return 1;
}

void TGetWord::watchPointer()
{
    const QPoint point = QCursor::pos();
    if (point != lastPoint_) {
        lastPoint_ = point;
        restingSince_.start();
        return;
    }
    if (restingSince_.elapsed() < delay_ || notifiedPoint_ == point) return;
    notifiedPoint_ = point;
    if (notifyWindow_) QCoreApplication::postEvent(notifyWindow_, new RegisteredMessageEvent(captureOkMessage_));
}

std::optional<getword::TextAtPoint> TGetWord::textAt(int x, int y) const
{
    if (std::optional<x11::ClientWindow> window = x11::clientWindowAt(x, y)) {
        // Our own windows answer accessibility calls on this very thread: asking them here
        // would only wait for the timeout.
        if (window->pid > 0 && window->pid != getpid()) {
            if (auto text = getword::accessibleTextAt(window->pid, x, y, getword::applicationScale(window->pid)))
                return text;
        }
    }
    return selectedText();
}

int16_t TGetWord::GetString(int32_t x, int32_t y, platform::com::BSTR* string, int32_t* pos)
{
    if (!string || !pos) return 0;
    std::optional<getword::TextAtPoint> found = textAt(x, y);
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
