#pragma once
// The library's own module handle, stored when the library is attached to the process.
#include <platform/loader.h>

namespace pronounce {

platform::ModuleHandle libraryModule();

}  // namespace pronounce
