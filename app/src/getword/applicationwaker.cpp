#include "applicationwaker.h"

#include <gio/gio.h>

#include <optional>
#include <string>

#include "accessibilityswitch.h"

namespace getword {

namespace {

constexpr const char* Registry = "org.a11y.atspi.Registry";
constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* AccessibleInterface = "org.a11y.atspi.Accessible";
constexpr int RegistryTimeoutMs = 2000;

// Asks the application's root object for its attributes; the answer is not wanted.
void wake(GDBusConnection* bus, const gchar* busName)
{
    if (!g_dbus_is_name(busName)) return;
    GDBusMessage* ask = g_dbus_message_new_method_call(busName, RootPath, AccessibleInterface, "GetAttributes");
    g_dbus_message_set_flags(ask, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    g_dbus_connection_send_message(bus, ask, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(ask);
}

// The registry's answer to GetChildren of the desktop: a reference (bus name, path) for each
// application. The connection came with a reference of its own, which outlives the waker.
void wakeChildren(GObject* bus, GAsyncResult* result, gpointer)
{
    auto* connection = G_DBUS_CONNECTION(bus);
    if (GVariant* reply = g_dbus_connection_call_finish(connection, result, nullptr)) {
        GVariantIter* children = nullptr;
        const gchar* busName = nullptr;
        g_variant_get(reply, "(a(so))", &children);
        while (g_variant_iter_next(children, "(&s&o)", &busName, nullptr)) wake(connection, busName);
        g_variant_iter_free(children);
        g_variant_unref(reply);
    }
    g_object_unref(connection);
}

}  // namespace

ApplicationWaker::ApplicationWaker()
{
    const std::optional<std::string> address = accessibilityBusAddress();
    if (!address) return;
    bus_ = g_dbus_connection_new_for_address_sync(
        address->c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus_) return;
    // The registry announces each application that joins as a child added to the desktop.
    joinedSubscription_ = g_dbus_connection_signal_subscribe(bus_, Registry, "org.a11y.atspi.Event.Object",
                                                             "ChildrenChanged", RootPath, "add",
                                                             G_DBUS_SIGNAL_FLAGS_NONE, joined, this, nullptr);
}

ApplicationWaker::~ApplicationWaker()
{
    if (!bus_) return;
    g_dbus_connection_signal_unsubscribe(bus_, joinedSubscription_);
    g_dbus_connection_close(bus_, nullptr, nullptr, nullptr);
    g_object_unref(bus_);
}

void ApplicationWaker::watch(bool on)
{
    if (on && !watching_ && bus_)
        g_dbus_connection_call(bus_, Registry, RootPath, AccessibleInterface, "GetChildren", nullptr,
                               G_VARIANT_TYPE("(a(so))"), G_DBUS_CALL_FLAGS_NONE, RegistryTimeoutMs, nullptr,
                               wakeChildren, g_object_ref(bus_));
    watching_ = on;
}

void ApplicationWaker::joined(GDBusConnection* bus, const gchar*, const gchar*, const gchar*, const gchar*,
                              GVariant* parameters, gpointer self)
{
    if (!static_cast<ApplicationWaker*>(self)->watching_ || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(siiva{sv})")))
        return;
    GVariant* child = nullptr;
    g_variant_get(parameters, "(&siiv@a{sv})", nullptr, nullptr, nullptr, &child, nullptr);
    // The child is the joining application's root: (bus name, path).
    if (g_variant_is_of_type(child, G_VARIANT_TYPE("(so)"))) {
        const gchar* busName = nullptr;
        g_variant_get(child, "(&s&o)", &busName, nullptr);
        wake(bus, busName);
    }
    g_variant_unref(child);
}

}  // namespace getword
