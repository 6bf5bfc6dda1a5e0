#pragma once
// Real button presses through the X server's test extension, kept apart from Qt's headers.

namespace pelmotest {

// Presses and releases button 1 clicks times where the pointer is; false without a display.
bool pressFirstButton(int clicks);

}  // namespace pelmotest
