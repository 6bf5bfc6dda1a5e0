#pragma once
// What the capture control watches on the X server, without polling: the pointer's motion
// (XInput 2 raw motion on the root window, which every device move sends wherever the pointer
// is) and changes of Shift and Ctrl (XKB state notifications). A connection of its own, read by
// the thread that owns the object.
#include <optional>

namespace getword {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct PointerState {
    ScreenPoint point;
    unsigned modifiers = 0;  // Shift and Ctrl bits held down, as X11 gives them
    bool operator==(const PointerState&) const = default;
};

class PointerEvents {
public:
    PointerEvents();  // connects to $DISPLAY; ready() tells whether the events can be had
    ~PointerEvents();
    PointerEvents(const PointerEvents&) = delete;
    PointerEvents& operator=(const PointerEvents&) = delete;

    bool ready() const { return ready_; }
    // The connection's file descriptor, readable when events wait.
    int fd() const;
    // Turns the watching on or off (no events reach the connection while off).
    void watch(bool on);
    // Reads every waiting event; true when the pointer moved or Shift or Ctrl changed.
    bool takeChanges();
    // Where the pointer is now and which of Shift and Ctrl are held.
    std::optional<PointerState> pointer();

private:
    void* display_ = nullptr;
    bool ready_ = false;
    int inputOpcode_ = 0;
    int keyboardEventBase_ = 0;
    unsigned modifiers_ = 0;
};

}  // namespace getword
