/*
 * Opens an X connection of its own and marks itself ready only when both XInput 2 and XKB answer.
 * watch turns the selection of raw motion on the root window and of XKB modifier-state
 * notifications on or off, and on turning on records the Shift and Ctrl bits held at that moment.
 * takeChanges drains the queue and compares each modifier notification with that recorded state,
 * while pointer asks the server for the position directly. The caller polls fd, calls takeChanges
 * once it is readable, then pointer for where to look.
 */
#include "pointerevents.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace getword {

namespace {

constexpr unsigned WatchedModifiers = ShiftMask | ControlMask;

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

PointerEvents::PointerEvents()
{
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (!display) return;
    // XIQueryVersion is given the version this client speaks (2.0); failing it means no XI2 and no
    // raw motion. inputOpcode_ is kept to recognise XI2 generic events in takeChanges.
    int event = 0, error = 0, major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &inputOpcode_, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success)
        return;
    // keyboardEventBase_ is the one event type every XKB event carries; takeChanges matches on it
    // and then on xkb_type.
    int keyboardOpcode = 0, keyboardError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &keyboardOpcode, &keyboardEventBase_, &keyboardError, &xkbMajor, &xkbMinor))
        return;
    ready_ = true;
}

PointerEvents::~PointerEvents()
{
    if (display_) XCloseDisplay(asDisplay(display_));
}

int PointerEvents::fd() const { return display_ ? ConnectionNumber(asDisplay(display_)) : -1; }

void PointerEvents::watch(bool on)
{
    if (!ready_) return;
    Display* display = asDisplay(display_);
    // Off sends an all-zero mask, which replaces the earlier selection and so stops raw motion.
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) XISetMask(mask, XI_RawMotion);
    XIEventMask events{XIAllMasterDevices, sizeof mask, mask};
    XISelectEvents(display, DefaultRootWindow(display), &events, 1);
    // The affected bits are always the modifier state; values 0 clears that selection, values
    // equal to it selects it.
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierStateMask,
                          on ? XkbModifierStateMask : 0);
    if (on) {
        XkbStateRec state;
        // The baseline makes the first notification report a change only when Shift or Ctrl really
        // differ from now.
        if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) modifiers_ = state.mods & WatchedModifiers;
    }
    // Flushed so the selection reaches the server now rather than with some later request.
    XFlush(display);
}

bool PointerEvents::takeChanges()
{
    if (!display_) return false;
    Display* display = asDisplay(display_);
    bool changed = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == GenericEvent && event.xcookie.extension == inputOpcode_) {
            changed |= event.xcookie.evtype == XI_RawMotion;
        } else if (event.type == keyboardEventBase_) {
            const auto& keyboard = reinterpret_cast<const XkbEvent&>(event);
            if (keyboard.any.xkb_type != XkbStateNotify) continue;
            const unsigned modifiers = keyboard.state.mods & WatchedModifiers;
            // Example: with Shift held (1), pressing Ctrl gives 5, a change; pressing Alt leaves
            // the masked value at 1, no change.
            changed |= modifiers != modifiers_;
            modifiers_ = modifiers;
        }
    }
    return changed;
}

std::optional<PointerState> PointerEvents::pointer()
{
    if (!display_) return std::nullopt;
    Display* display = asDisplay(display_);
    Window root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    // XQueryPointer fails when the pointer is on another screen than this root.
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
        return std::nullopt;
    return PointerState{{rootX, rootY}, mask & WatchedModifiers};
}

}  // namespace getword
