/*
 * Sends a press and release of button 1 through the X test extension for each click, on one
 * display connection opened at first use.
 */
#include "x_buttons.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace pelmotest {

bool pressFirstButton(int clicks)
{
    static Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
    return true;
}

}  // namespace pelmotest
