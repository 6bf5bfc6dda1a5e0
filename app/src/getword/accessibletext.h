#pragma once
// Text under a screen point, asked of the desktop's accessibility service (AT-SPI 2).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace getword {

struct TextAtPoint {
    std::u16string text;
    int32_t index = -1;  // UTF-16 index in text of the character at the point; -1 none
};

// Upper bound of the text handed back around the character at the point, in characters
// (Unicode code points) on either side; a long paragraph is cut to this window.
inline constexpr int TextWindowChars = 512;

// How long one accessibility call may wait for a busy or frozen application.
inline constexpr std::chrono::milliseconds AccessibilityTimeout{400};

struct AccessibleLook {
    // No text when the application exposes none there (or no accessibility bus is reachable).
    std::optional<TextAtPoint> text;
    // The application's answers fell short: texts under the point had no places yet, or the
    // search spent its budget first. A browser does both while it fills in its content's layout
    // after the first question, so a look a little later may find the text.
    bool incomplete = false;
};

// The text of the accessible object of process pid under the screen point (X11 pixels), and
// the character there, searched for through the application's whole tree within a bound of
// calls and time. scale divides the point into the application's own coordinates.
AccessibleLook accessibleTextAt(int32_t pid, int x, int y, double scale);

// Connects to the accessibility bus ahead of the first question, which is then answered at once.
// The connection is served by the GLib main context of the thread that connects first (the
// capture control's own), so that the user-interface thread never runs its handlers.
void prepareAccessibility();

// The scale by which an application's logical coordinates grow into X11 pixels, as its
// environment sets it (GDK_SCALE, QT_SCALE_FACTOR); 1 when unset or unreadable.
double applicationScale(int32_t pid);

}  // namespace getword
