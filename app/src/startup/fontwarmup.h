#pragma once
// Fontconfig reads its configuration and font caches (some 4 ms) the first time any text is
// measured. Started before the application object, that work runs beside the connection to the
// display and the toolkit's plugins, and the window's first text finds it done.
#include <thread>

namespace startup {

// The thread doing it; joined when it goes out of scope.
std::jthread warmUpFontConfiguration();

}  // namespace startup
