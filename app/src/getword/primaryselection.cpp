/*
 * Reads the PRIMARY selection through an X connection of its own, with an unmapped 1x1 input-only
 * window that receives the conversion. textOwnedWith first checks that the owner and the given
 * window belong to the same client, then asks the owner to convert into UTF8_STRING on a property
 * of that window. It waits for the answer up to a deadline, reads the property, deletes it and
 * decodes the text to UTF-16 capped at maxUnits.
 */
#include "primaryselection.h"

#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // the connection's resource-id mask

#include <poll.h>

namespace getword {

namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// Windows that one client creates share the resource-id base that the server gave it: the
// selection's owner is often a hidden window of the program, not the one under the pointer.
bool sameClient(Display* display, Window a, Window b)
{
    // resource_mask covers the bits a client numbers its own ids with; the rest is its base.
    // Example with mask 0x1FFFFF: 0x3a00007 and 0x3a1c003 both give 0x3a00000.
    const XID mask = display->resource_mask;
    return (a & ~mask) == (b & ~mask);
}

bool waitForNotify(Display* display, Window requestor, XEvent& event, std::chrono::milliseconds timeout)
{
    // A fixed deadline keeps other events that wake the loop from stretching the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    XFlush(display);
    for (;;) {
        // Only this window's SelectionNotify is taken out; other events stay queued.
        if (XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        // One millisecond more keeps the rounded-down remainder from waking just before the
        // deadline; poll's result is ignored since the loop checks queue and time again.
        poll(&readable, 1, static_cast<int>(left.count()) + 1);
        // poll only tells that data waits; this reads it into Xlib's queue so the next check can
        // find it.
        XEventsQueued(display, QueuedAfterReading);
    }
}

}  // namespace

PrimarySelection::PrimarySelection()
{
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (display) requestor_ = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                                            CopyFromParent, 0, nullptr);
}

PrimarySelection::~PrimarySelection()
{
    if (display_) XCloseDisplay(asDisplay(display_));
}

std::optional<std::u16string> PrimarySelection::textOwnedWith(unsigned long window, size_t maxUnits,
                                                              std::chrono::milliseconds timeout)
{
    Display* display = asDisplay(display_);
    // A zero window or zero maxUnits answers nothing without asking the server.
    if (!display || !window || !maxUnits) return std::nullopt;
    const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
    if (owner == None || !sameClient(display, owner, window)) return std::nullopt;

    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "ZUVDEX_PRIMARY", False);
    // Deleted first so an answer left from an earlier request can never be read as this one's.
    XDeleteProperty(display, requestor_, property);
    XConvertSelection(display, XA_PRIMARY, utf8, property, requestor_, CurrentTime);
    XEvent event;
    // A property of None means the owner refused the conversion.
    if (!waitForNotify(display, requestor_, event, timeout) || event.xselection.property == None) return std::nullopt;

    // A UTF-16 unit takes at most three UTF-8 bytes; the length is asked in 32-bit items.
    const long maxLongs = static_cast<long>((3 * maxUnits + 3) / 4);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<std::u16string> text;
    // Example: maxUnits 10 asks (30 + 3) / 4 = 8 items, 32 bytes. Any type other than UTF8_STRING
    // in 8-bit format, such as INCR, gives nullopt.
    if (XGetWindowProperty(display, requestor_, property, 0, maxLongs, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && type == utf8 && format == 8 && count > 0) {
        QString decoded = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        if (static_cast<size_t>(decoded.size()) > maxUnits) decoded.truncate(static_cast<qsizetype>(maxUnits));
        // Example: maxUnits 3 on "ab" plus an emoji (4 units) keeps "ab" and a lone high
        // surrogate, which is chopped.
        if (!decoded.isEmpty() && decoded.back().isHighSurrogate()) decoded.chop(1);
        if (!decoded.isEmpty())
            text = std::u16string(reinterpret_cast<const char16_t*>(decoded.utf16()), static_cast<size_t>(decoded.size()));
    }
    if (data) XFree(data);
    // Deleted again for the case where the read did not remove the property.
    XDeleteProperty(display, requestor_, property);
    return text;
}

}  // namespace getword
