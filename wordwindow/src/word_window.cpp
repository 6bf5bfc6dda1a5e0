/*
 * Shows a floating word window next to the pointer and hides it again. Every event first passes
 * through captureStep, which asks the host's callbacks for the text under the pointer, its codes
 * and its pinyin, using the event's message id. When codes are found, showBeside sizes the window,
 * places it and starts the hiding timer. Each tick of that timer runs hidingRule. WordRect,
 * LastCursorPoint and the Capture buffers are shared by these steps. Mouse presses hand activation
 * back to the user's window, and a left press on an icon either speaks the captured text or passes
 * it to the host for look-up.
 */
#include "word_window.h"

#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>

#include <registered_message_event.h>

#include "button_tooltips.h"
#include "contract.h"
#include "edition.h"
#include "speech.h"
#include "user_dictionaries.h"

using namespace pelmo;

namespace {

// Each tick runs hidingRule. The window can therefore stay visible for up to 200 ms after the
// pointer has left it.
constexpr int HideTimerPeriod = 200;  // milliseconds

// A registered message carries its own id; every other event passes its Qt type.
uint32_t messageIdOf(const QEvent& event)
{
    // Registered messages reach GetTextProc with their own id, so the host can recognise the
    // capture message among the window's ordinary Qt events.
    if (event.type() == RegisteredMessageEvent::EventType)
        return static_cast<const RegisteredMessageEvent&>(event).messageId();
    return static_cast<uint32_t>(event.type());
}

}  // namespace

FxZiWnd::FxZiWnd()
{
    applyWindowClass(*this);
    // Qt shows tooltips for inactive windows only with this attribute, so the icons' tooltips
    // depend on it.
    setAttribute(Qt::WA_AlwaysShowToolTips);  // the window is never active
    // Mouse tracking makes MouseMove events arrive without a button held down; hoverRedraw needs
    // them.
    setMouseTracking(true);

    const FontMeasures measures = defaultFontMeasures(*this);
    CharWidth = measures.CharWidth;
    LineHeight = measures.LineHeight;
    // Starting size: ten characters wide and one line high, with 4 pixels of margin on each side.
    // showBeside resizes the window at every capture.
    resize(10 * CharWidth + 8, LineHeight + 8);
    bindPronounceString();
    loadUserDictionaries(GetInitCodePage());
    CreateButtonTooltips(this);
    // Both icon rectangles are in window coordinates, since iconClick maps the global pointer
    // position into them. The speaker lies at (4, 4)-(20, 20) and the look-up icon at (24, 4)-(40,
    // 20).
    SpeakRect = {4, 4, 20, 20};
    LookupRect = {24, 4, 40, 20};
}

// Every event, Paint and Timer included, goes through FxZiWndProc, so captureStep runs before any
// of them is handled.
bool FxZiWnd::event(QEvent* event) { return FxZiWndProc(event); }

bool FxZiWnd::FxZiWndProc(QEvent* event)
{
    // A refused capture consumes the event: it returns true without running the handlers below or
    // QWidget::event.
    if (!captureStep(messageIdOf(*event))) return true;

    switch (event->type()) {
    case QEvent::Timer:
        hidingRule();
        return true;
    case QEvent::MouseButtonPress:
        // Activation is handed back for every button, before the left-button check.
        keepUserWindowActive();
        // Right and middle presses skip the icons and fall through to QWidget::event.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        iconClick();
        return true;
    // A fast second click arrives as a double click, which never reaches iconClick, so it neither
    // speaks nor looks up.
    case QEvent::MouseButtonDblClick:
        keepUserWindowActive();
        break;
    case QEvent::Paint:
        paintWord();
        return true;
    case QEvent::MouseMove:
        hoverRedraw();
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FxZiWnd::captureStep(uint32_t messageId)
{
    const QPoint cursor = QCursor::pos();
    // No capture happens while the pointer is inside the rectangle where the window was last
    // shown, or rests where it was at the last show or hiding tick. LastCursorPoint starts as (0,
    // 0), so a pointer at the screen origin captures nothing before the first show.
    if (WordRect.contains(cursor) || cursor == LastCursorPoint) return true;
    // A missing GetTextProc, or an answer of 0, means there is nothing to show: the event then
    // goes on to its normal handling.
    if (!Host.getText || Host.getText(messageId, Capture.CapturedText, &Capture.pos) == 0) return true;
    // A missing FindCodeProc counts as a refusal, just like an answer of 0.
    if (!Host.findCode ||
        Host.findCode(Capture.CapturedText, Capture.CodeList, &Capture.MatchedLength, &Capture.CodeCount) == 0)
        return false;

    // FindPYCodeProc gets a pinyin buffer cleared of the previous capture. Without that callback
    // the buffer stays zero and showBeside draws no pinyin line.
    std::memset(Capture.PinyinText, 0, sizeof Capture.PinyinText);
    // The text is cut off after the matched units, so FindPYCodeProc and the speaker see only
    // those. Units that FindCodeProc wrote further on, such as a word's pinyin offset, are left in
    // place.
    Capture.CapturedText[matchedLength()] = 0;
    if (Host.findPYCode) Host.findPYCode(Capture.CapturedText, Capture.PinyinText);

    showBeside(cursor);
    return true;
}

void FxZiWnd::showBeside(QPoint cursor)
{
    // Only a non-empty pinyin string adds a second text line.
    const int lines = Capture.PinyinText[0] != 0 ? 2 : 1;
    // Fewer than four matched units get a minimum of seven characters; longer matches get two
    // characters per unit. Example: with CharWidth 8 and 4 units, 2*8*4+8 = 72, which becomes 88
    // after the 16 added below.
    int width = matchedLength() < 4 ? 7 * CharWidth + 8 : 2 * CharWidth * matchedLength() + 8;
    if (lines == 2) {
        const int pinyinBytes = pinyinLength();
        // The pinyin line needs one character per byte, with the same seven-character minimum.
        // Example: 12 bytes with 3 units gives max(7*cw+8, 12*cw+8) = 12*cw+8.
        width = std::max(width, pinyinBytes < 8 ? 7 * CharWidth + 8 : pinyinBytes * CharWidth + 8);
    }
    width += 16;
    // Each code and each text line takes LineHeight+2, plus 28 in total. Example: LineHeight 16,
    // one code and a pinyin line gives 18*3+28 = 82.
    const int height = (LineHeight + 2) * (codeCount() + lines) + 28;

    update();

    // Below and to the right of the pointer; pushed left of the right edge of the primary
    // screen, or above the pointer at its bottom edge. The left and top edges get no correction.
    // The primary screen need not start at (0, 0): its edges lie at its origin plus its size.
    WordRect = {cursor.x() + 10, cursor.y() + 5, cursor.x() + 10 + width, cursor.y() + 5 + height};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect primary = screen->geometry();
        const int rightEdge = primary.x() + primary.width();
        const int bottomEdge = primary.y() + primary.height();
        // Right edge: the window is moved left so that it ends 5 pixels short of the edge.
        // Example: a primary screen at 640..1280 with the cursor at x 1260 puts the window at left
        // = 1275-width.
        if (WordRect.right + 5 > rightEdge) {
            WordRect.left = rightEdge - width - 5;
            WordRect.right = rightEdge - 5;
        }
        // Bottom edge: the window is moved so that it ends 10 pixels above the pointer. Example:
        // the cursor at y 990 with the bottom edge at 1000 gives 995+height+5 > 1000, so bottom =
        // 980 and top = 980-height.
        if (WordRect.bottom + 5 > bottomEdge) {
            WordRect.bottom = cursor.y() - 10;
            WordRect.top = WordRect.bottom - height;
        }
    }

    // Only the left and top corners of WordRect are used for the geometry. Its right and bottom
    // edges serve the capture check and the hiding rule.
    setGeometry(WordRect.left, WordRect.top, width, height);
    show();
    raise();
    repaint();
    // QBasicTimer::start restarts a timer that is already running, so each show gets a full first
    // period.
    HideTimer.start(HideTimerPeriod, this);
    // Recording the capture point keeps the window visible while the pointer rests there. This
    // holds even after an edge rule has moved the window away from the pointer.
    LastCursorPoint = cursor;
}

void FxZiWnd::hidingRule()
{
    const QPoint cursor = QCursor::pos();
    // The rectangle is widened 10 pixels to the left and 5 pixels up. This covers the strip
    // between the capture point and the window, which showBeside places at the pointer plus (10,
    // 5). The right and bottom edges are not widened.
    const Rect widened{WordRect.left - 10, WordRect.top - 5, WordRect.right, WordRect.bottom};
    if (widened.contains(cursor)) {
        // Renewing the point means a pointer resting here starts no capture. It also means that
        // any later move outside the rectangle hides the window at the next tick.
        LastCursorPoint = cursor;
        return;
    }
    // A pointer that is outside but has not moved, for example still resting at a capture point
    // above the bottom edge, keeps the window shown.
    if (cursor == LastCursorPoint) return;
    // WordRect keeps the hidden window's rectangle, so a pointer inside it still starts no
    // capture.
    hide();
    HideTimer.stop();
}

// A click never takes activation from the window the user works in.
void FxZiWnd::keepUserWindowActive()
{
    QWidget* active = QApplication::activeWindow();
    // Nothing happens when no window is active or when this window is the active one.
    if (active && active != this) active->activateWindow();
}

void FxZiWnd::iconClick()
{
    // The pointer position is read at the time of handling, not taken from the event, and then
    // mapped into window coordinates. The speaker takes precedence over the look-up icon.
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (SpeakRect.contains(point))
        speak(capturedText());
    else if (LookupRect.contains(point) && Host.lookupIn)
        Host.lookupIn(Capture.CapturedText);
}
