// A stand-in for the word window library: a hidden word window that follows the host contract
// (every event asks GetTextProc; a capture fetches codes and pinyin) and records what it got.
// STUB_WITHOUT_FIND_CALLBACKS leaves out SetFindPYCode and SetFindCode.
#include <QWidget>

#include <registered_message_event.h>
#include <zuvexport.h>

#include "stubstate.h"

namespace {

// Shared with the tests through StubState; it holds the callbacks the host set and the last
// capture.
StubPelmoState state;

class StubWordWindow : public QWidget {
public:
    // A top-level tool-tip window, never shown by this code, named so that it can be found by
    // object name.
    StubWordWindow() : QWidget(nullptr, Qt::ToolTip) { setObjectName(QStringLiteral("FxZiWnd")); }

protected:
    // Registered messages are reduced to their message id and other events to their Qt type
    // number. Each id goes to the host's GetTextProc; without that callback, or when it declines,
    // the event gets default handling.
    bool event(QEvent* event) override
    {
        const uint32_t id = event->type() == RegisteredMessageEvent::EventType
                                ? static_cast<RegisteredMessageEvent*>(event)->messageId()
                                : static_cast<uint32_t>(event->type());
        int32_t pos = 0;
        if (!state.getText || !state.getText(id, text_, &pos)) return QWidget::event(event);
        // The text is cut at matchedLength before pinyin is fetched, so the pinyin covers only the
        // matched part.
        if (state.findCode && state.findCode(text_, state.codes, &state.matchedLength, &state.codeCount)) {
            char pinyin[PinyinTextBytes] = {};
            text_[state.matchedLength] = 0;
            if (state.findPYCode) state.findPYCode(text_, pinyin);
            state.text = text_;
            state.pinyin = pinyin;
            ++state.captures;
        }
        // The event counts as handled whenever GetTextProc accepted it, even if no code was found.
        return true;
    }

private:
    char16_t text_[CapturedTextUnits] = {};
};

StubWordWindow* window = nullptr;

}  // namespace

ZUV_EXPORT int32_t DllMain(void*, uint32_t reason, void*)
{
    // Only reason 1 creates the window; before that, GetHzHandle returns null.
    if (reason == 1) window = new StubWordWindow;
    return 1;
}

ZUV_EXPORT WindowHandle GetHzHandle()
{
    ++state.getHzHandleCalls;
    return window;
}
#ifndef STUB_WITHOUT_FIND_CALLBACKS
ZUV_EXPORT void SetFindCode(FindCodeProc proc) { state.findCode = proc; }
ZUV_EXPORT void SetFindPYCode(FindPYCodeProc proc) { state.findPYCode = proc; }
#endif
ZUV_EXPORT void SetGetText(GetTextProc proc) { state.getText = proc; }
ZUV_EXPORT void SetLookupIn(LookupInProc proc) { state.lookupIn = proc; }
ZUV_EXPORT void setTradion(int32_t value) { state.tradion = value & 0xFF; }
ZUV_EXPORT StubPelmoState* StubState() { return &state; }
