#pragma once
// The library's COM module: its lock count (live objects and server locks).
#include <platform/com/server.h>

namespace pronounce::com {

platform::com::LockCount& moduleLocks();

}  // namespace pronounce::com
