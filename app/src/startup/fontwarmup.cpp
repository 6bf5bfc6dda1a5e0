#include "fontwarmup.h"

#include <fontconfig/fontconfig.h>

namespace startup {

// FcInit loads the default configuration once per process, under its own lock: the toolkit's own
// call returns at once when this one is done, and waits for no one when it is not.
std::jthread warmUpFontConfiguration()
{
    return std::jthread([] { FcInit(); });
}

}  // namespace startup
