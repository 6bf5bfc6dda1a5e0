/*
 * Reads and sets the desktop's accessibility switch over the session bus through GIO, on a worker
 * thread fed by a request queue. turnOn and restore only queue a request under the mutex; the
 * first request starts the worker, which waits on the condition variable, takes requests in order
 * and makes the blocking bus calls with the lock released. turnedOn_ records whether this object
 * flipped the switch, so a restore turns it off only after a turnOn turned it on. The destructor
 * queues a last restore, marks the end and joins the worker.
 */
#include "accessibilityswitch.h"

#include <gio/gio.h>

#include <optional>
#include <string>

namespace getword {

namespace {

// The launcher answers at once when it runs; a missing one must not hold up the window long.
constexpr int BusTimeoutMs = 2000;

GVariant* callLauncher(const char* interface, const char* method, GVariant* arguments, const GVariantType* replyType)
{
    // A new session bus reference per call, released once the reply is in; a null result means no
    // bus, an error or the 2 s timeout.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) {
        // The call would have consumed the floating arguments; without a bus they are sunk and
        // released here instead.
        if (arguments) g_variant_unref(g_variant_ref_sink(arguments));
        return nullptr;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", interface, method, arguments,
                                                  replyType, G_DBUS_CALL_FLAGS_NONE, BusTimeoutMs, nullptr, nullptr);
    g_object_unref(bus);
    return reply;
}

GVariant* callProperties(const char* method, GVariant* arguments, const GVariantType* replyType)
{
    return callLauncher("org.freedesktop.DBus.Properties", method, arguments, replyType);
}

std::optional<bool> switchState()
{
    GVariant* reply =
        callProperties("Get", g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"));
    if (!reply) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::optional<bool> state;
    // A value of any other type leaves the state unknown.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) state = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return state;
}

bool setSwitch(bool on)
{
    GVariant* reply = callProperties(
        "Set", g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(on)), nullptr);
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
}

}  // namespace

std::optional<std::string> accessibilityBusAddress()
{
    // A set, non-empty variable wins without asking the launcher.
    if (const char* address = g_getenv("AT_SPI_BUS_ADDRESS"); address && *address) return address;
    GVariant* reply = callLauncher("org.a11y.Bus", "GetAddress", nullptr, G_VARIANT_TYPE("(s)"));
    if (!reply) return std::nullopt;
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    std::optional<std::string> found;
    // An empty address from the launcher counts as none.
    if (*address) found = address;
    g_variant_unref(reply);
    return found;
}

AccessibilitySwitch::~AccessibilitySwitch()
{
    {
        std::lock_guard lock(mutex_);
        // The lock guards against a worker being started between this check and the push below.
        if (!worker_.joinable()) return;  // never asked for anything
        // Queued behind any pending requests, so the worker handles them in order, then finds the
        // queue empty with ending_ set and returns.
        requests_.push_back(Request::Restore);
        ending_ = true;
    }
    asked_.notify_one();
    worker_.join();
}

void AccessibilitySwitch::turnOn() { ask(Request::TurnOn); }

void AccessibilitySwitch::restore() { ask(Request::Restore); }

void AccessibilitySwitch::ask(Request request)
{
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // Started under the lock, so at most one worker ever exists.
        if (!worker_.joinable()) worker_ = std::thread([this] { serve(); });
    }
    asked_.notify_one();
}

void AccessibilitySwitch::serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return ending_ || !requests_.empty(); });
        // The wait ends on an empty queue only when ending_ is set.
        if (requests_.empty()) return;  // ending, and nothing left to do
        const Request request = requests_.front();
        requests_.pop_front();
        // Released during the bus call, so ask never waits on a launcher that does not answer.
        lock.unlock();
        if (request == Request::TurnOn && !turnedOn_) {
            // Only a switch read as off is turned on: one already on, or unreadable, leaves
            // turnedOn_ false and a later restore leaves it alone.
            if (switchState() == false) turnedOn_ = setSwitch(true);
        } else if (request == Request::Restore && turnedOn_) {
            setSwitch(false);
            // Cleared even when the Set call fails, so later restores try no more.
            turnedOn_ = false;
        }
        lock.lock();
    }
}

}  // namespace getword
