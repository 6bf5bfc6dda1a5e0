#pragma once
// TGetWord: the screen-text capture control. Its own thread watches the pointer; when the
// pointer has rested `delay` ms on a new point (or Shift or Ctrl changed while it rests) and
// the text there is prepared, it posts the registered message
// "TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG" to its notify window, which then asks GetString for the
// text under the pointer. It has no window of its own.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

#include <platform/com/bstr.h>

#include "accessibilityswitch.h"
#include "accessibletext.h"
#include "capturethread.h"
#include "getworddispatch.h"

class TGetWord : public QObject {
    Q_OBJECT
public:
    // The automation interface's dispatch ids.
    enum DispId : int32_t {
        DispIdSetNofityWnd = 2,
        DispIdSetDelay = 4,
        DispIdEnableCursorCapture = 5,
        DispIdGetString = 7,
        DispIdFreeString = 8,
    };

    static constexpr int32_t DefaultDelay = 200;
    static constexpr const char* CaptureOkMessageName = "TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG";

    explicit TGetWord(QObject* parent = nullptr);
    ~TGetWord() override;

    void SetNofityWnd(QWidget* window);
    void SetDelay(int32_t delay);
    // 1 starts the capture notifications, 0 stops them; answers 1.
    int16_t EnableCursorCapture(int16_t enable);

    // Fills *string (a new BSTR; what it held is freed) with the text prepared at the screen
    // point, the point where the pointer last came to rest, and *pos with the index in it of
    // the character there. Answers 0 when no text with a character under the point was
    // prepared there, leaving both alone; it never waits for another program.
    int16_t GetString(int32_t x, int32_t y, platform::com::BSTR* string, int32_t* pos);
    // Releases a text from GetString and empties the variable; answers 1.
    int16_t FreeString(platform::com::BSTR* string);

    // The automation interface, alive as long as the control (AddRef it to keep a reference).
    platform::com::IDispatch* dispatch();

    QWidget* notifyWindow() const { return notifyWindow_; }
    int32_t delay() const { return delay_; }
    bool capturing() const { return capturing_; }

private:
    void notify();

    QPointer<QWidget> notifyWindow_;
    int32_t delay_ = DefaultDelay;
    uint32_t captureOkMessage_ = 0;
    bool capturing_ = false;
    getword::AccessibilitySwitch accessibilitySwitch_;
    getword::CaptureThread thread_;
    getword::GetWordDispatch dispatch_{*this};
};
