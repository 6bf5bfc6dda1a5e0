#include "capturethread.h"

#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>

#include "x11/x11windows.h"

namespace getword {

namespace {

// A browser fills in its content's layout within a second or so of the first question; while
// the answers fall short, a rest looks again this often, for at most this long.
constexpr std::chrono::milliseconds LookAgainAfter{100};
constexpr std::chrono::milliseconds LookAgainFor{2000};

// The accessibility library keeps its connections on one GLib context for the life of the
// process; each capture thread runs it in turn (one capturing control at a time).
GMainContext* accessibilityContext()
{
    static GMainContext* context = g_main_context_new();
    return context;
}

gboolean runCommand(gpointer command)
{
    (*static_cast<std::function<void()>*>(command))();
    return G_SOURCE_REMOVE;
}

void deleteCommand(gpointer command) { delete static_cast<std::function<void()>*>(command); }

}  // namespace

CaptureThread::CaptureThread(std::function<void()> rested)
    : rested_(std::move(rested)),
      ownPid_(getpid()),
      context_(g_main_context_ref(accessibilityContext())),
      loop_(g_main_loop_new(context_, FALSE))
{
}

CaptureThread::~CaptureThread()
{
    if (thread_.joinable()) {
        post([this] { g_main_loop_quit(loop_); });
        thread_.join();
    }
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void CaptureThread::watch(bool on)
{
    if (!thread_.joinable()) {
        if (!on) return;
        thread_ = std::thread([this] { run(); });
    }
    post([this, on] {
        watching_ = on;
        if (events_) events_->watch(on);
        if (waker_) waker_->watch(on);
        reported_.reset();
        if (on) {
            restartRest();
        } else if (restTimer_) {
            g_source_destroy(restTimer_);
            g_source_unref(restTimer_);
            restTimer_ = nullptr;
        }
    });
}

std::optional<TextAtPoint> CaptureThread::preparedAt(ScreenPoint point) const
{
    std::lock_guard lock(preparedLock_);
    if (!prepared_ || !(prepared_->point == point)) return std::nullopt;
    return prepared_->text;
}

void CaptureThread::post(std::function<void()> command)
{
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, runCommand, new std::function<void()>(std::move(command)), deleteCommand);
    g_source_attach(source, context_);
    g_source_unref(source);
}

void CaptureThread::run()
{
    g_main_context_push_thread_default(context_);
    prepareAccessibility();
    PointerEvents events;
    PrimarySelection selection;
    ApplicationWaker waker;
    events_ = &events;
    selection_ = &selection;
    waker_ = &waker;
    events.watch(watching_);
    waker.watch(watching_);

    GSource* readable = nullptr;
    if (events.ready()) {
        readable = g_unix_fd_source_new(events.fd(), G_IO_IN);
        g_source_set_callback(
            readable,
            G_SOURCE_FUNC(+[](gint, GIOCondition, gpointer self) -> gboolean {
                static_cast<CaptureThread*>(self)->eventsArrived();
                return G_SOURCE_CONTINUE;
            }),
            this, nullptr);
        g_source_attach(readable, context_);
    }
    g_main_loop_run(loop_);

    if (readable) {
        g_source_destroy(readable);
        g_source_unref(readable);
    }
    if (restTimer_) {
        g_source_destroy(restTimer_);
        g_source_unref(restTimer_);
        restTimer_ = nullptr;
    }
    events_ = nullptr;
    selection_ = nullptr;
    waker_ = nullptr;
    x11::closeThreadConnection();
    // Commands still queued hold copies of their closures: run them out before the thread ends.
    for (int round = 0; round < 64 && g_main_context_iteration(context_, FALSE); ++round) {
    }
    g_main_context_pop_thread_default(context_);
}

void CaptureThread::eventsArrived()
{
    if (events_->takeChanges() && watching_) restartRest();
}

void CaptureThread::restartRest()
{
    firstLook_.reset();
    startRestTimer(std::chrono::milliseconds(std::max(0, delayMs_.load())));
}

void CaptureThread::startRestTimer(std::chrono::milliseconds time)
{
    if (restTimer_) {
        g_source_destroy(restTimer_);
        g_source_unref(restTimer_);
    }
    restTimer_ = g_timeout_source_new(static_cast<guint>(time.count()));
    g_source_set_callback(
        restTimer_,
        +[](gpointer self) -> gboolean {
            static_cast<CaptureThread*>(self)->rest();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    g_source_attach(restTimer_, context_);
}

void CaptureThread::rest()
{
    g_source_unref(restTimer_);
    restTimer_ = nullptr;
    if (!watching_ || !events_) return;
    const std::optional<PointerState> state = events_->pointer();
    if (events_->takeChanges()) return restartRest();
    if (!state || reported_ == state) return;

    const auto now = std::chrono::steady_clock::now();
    if (!firstLook_) firstLook_ = now;
    Look look = textAt(state->point, now - *firstLook_ < LookAgainFor);
    // Moved on or changed keys while the text was looked for: that is a rest of its own.
    if (events_->takeChanges()) return restartRest();
    if (look.again) return startRestTimer(LookAgainAfter);
    {
        std::lock_guard lock(preparedLock_);
        prepared_ = Prepared{state->point, std::move(look.text)};
    }
    reported_ = state;
    rested_();
}

CaptureThread::Look CaptureThread::textAt(ScreenPoint point, bool mayLookAgain)
{
    const std::optional<x11::ClientWindow> window = x11::clientWindowAt(point.x, point.y);
    // The bare desktop holds no text, and the program's own windows are not captured.
    if (!window || window->pid == ownPid_) return {};
    if (window->pid > 0) {
        AccessibleLook look = accessibleTextAt(window->pid, point.x, point.y, applicationScale(window->pid));
        if (look.text && look.text->index >= 0) return {std::move(look.text)};
        if (look.incomplete && mayLookAgain) return {std::nullopt, true};
    }
    // Select, then point: a window without accessible text hands over its program's new
    // selection once, from its first character.
    std::optional<std::u16string> selected =
        selection_->textOwnedWith(window->window, 2 * TextWindowChars + 1, AccessibilityTimeout);
    if (!selected || *selected == lastSelection_) return {};
    lastSelection_ = *selected;
    return {TextAtPoint{std::move(*selected), 0}};
}

}  // namespace getword
