#pragma once
// The capture control's own thread. It watches the pointer through X events and, when the
// pointer has rested `delay` ms on a new point (a change of Shift or Ctrl while it rests counts
// as a new rest), finds the text there before it reports the rest: the accessibility tree
// first, else the user's selection. Where the tree's answers fall short (a browser that fills in
// its layout late) it looks again while the pointer rests, for a bounded time. A program that
// does not answer costs this thread a timeout, never the user interface, which then takes the
// prepared text at once. While it watches, it asks the applications on the accessibility bus
// for their pages (ApplicationWaker).
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <glib.h>

#include "accessibletext.h"
#include "applicationwaker.h"
#include "pointerevents.h"
#include "primaryselection.h"

namespace getword {

class CaptureThread {
public:
    // rested runs on the capture thread once the text at a new resting point is prepared.
    explicit CaptureThread(std::function<void()> rested);
    ~CaptureThread();
    CaptureThread(const CaptureThread&) = delete;
    CaptureThread& operator=(const CaptureThread&) = delete;

    // Starts or stops the watching; the thread itself starts with the first watch.
    void watch(bool on);
    void setDelay(int delayMs) { delayMs_ = delayMs; }

    // The text prepared at the last resting point, when point is that point; nullopt when the
    // pointer rests elsewhere or nothing with a character under it lies there.
    std::optional<TextAtPoint> preparedAt(ScreenPoint point) const;

private:
    struct Prepared {
        ScreenPoint point;
        std::optional<TextAtPoint> text;
    };
    struct Look {
        std::optional<TextAtPoint> text;
        bool again = false;  // the answers fell short: look again soon
    };

    void run();
    void post(std::function<void()> command);
    void eventsArrived();
    void restartRest();
    void startRestTimer(std::chrono::milliseconds time);
    void rest();
    Look textAt(ScreenPoint point, bool mayLookAgain);

    std::function<void()> rested_;
    std::atomic<int> delayMs_{0};
    const pid_t ownPid_;
    std::thread thread_;
    GMainContext* context_;
    GMainLoop* loop_;

    // Owned by the capture thread.
    PointerEvents* events_ = nullptr;
    PrimarySelection* selection_ = nullptr;
    ApplicationWaker* waker_ = nullptr;
    bool watching_ = false;
    GSource* restTimer_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> firstLook_;  // at the present rest
    std::optional<PointerState> reported_;
    std::u16string lastSelection_;

    mutable std::mutex preparedLock_;
    std::optional<Prepared> prepared_;
};

}  // namespace getword
