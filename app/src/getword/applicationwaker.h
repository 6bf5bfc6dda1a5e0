#pragma once
// Chromium (and the programs built on its code) puts only its window frames on the accessibility
// bus until an assistive technology asks one of its objects for its attributes, as screen
// readers do; then it builds the accessible tree of its pages, whose text is there from some
// 50 ms (a small page) to over half a second (a large one) later. Capture asks each application
// for its root's attributes, without waiting for the answer: every application on the bus when
// the watching starts, and each that joins the bus while it watches, so that a page is readable
// by the time the pointer rests on it. (The character boxes follow the first question for one,
// as late again on a large page: the capture thread looks again while the pointer rests.)
// Chromium joins the bus only when the desktop's accessibility switch was on at its start, or
// when it was started with ACCESSIBILITY_ENABLED=1: one started before capture turned the switch
// on stays unreadable until restarted.
//
// A connection of its own to the accessibility bus (the accessibility library's own hands the
// registry's signals to nobody else), served by the GLib context of the thread that makes it.
#include <glib.h>

// GIO's own headers clash with Qt's keywords in the files that include this one.
typedef struct _GDBusConnection GDBusConnection;

namespace getword {

class ApplicationWaker {
public:
    // Connects and listens for applications joining; quietly does nothing without the bus.
    ApplicationWaker();
    ~ApplicationWaker();
    ApplicationWaker(const ApplicationWaker&) = delete;
    ApplicationWaker& operator=(const ApplicationWaker&) = delete;

    // On: asks every application now on the bus, and from now on each one that joins.
    void watch(bool on);

private:
    static void joined(GDBusConnection* bus, const gchar* sender, const gchar* path, const gchar* interface,
                       const gchar* signal, GVariant* parameters, gpointer self);

    GDBusConnection* bus_ = nullptr;
    guint joinedSubscription_ = 0;
    bool watching_ = false;
};

}  // namespace getword
