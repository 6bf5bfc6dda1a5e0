// The library's entry: it keeps its module handle, from which the sound engine finds its own
// file. Loading never fails.
#include <zuvexport.h>

#include "module.h"

namespace pronounce {

namespace {
platform::ModuleHandle storedModule = nullptr;
}

platform::ModuleHandle libraryModule() { return storedModule; }

}  // namespace pronounce

ZUV_EXPORT int32_t DllMain(void* module, uint32_t reason, void* /*reserved*/)
{
    if (reason == platform::DLL_PROCESS_ATTACH) pronounce::storedModule = module;
    return 1;
}
