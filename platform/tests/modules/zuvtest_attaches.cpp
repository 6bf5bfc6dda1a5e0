// A module that attaches and counts how often it was asked to.
#include <cstdint>

#include <zuvexport.h>

namespace {
int32_t attachCount = 0;
void* attachedAs = nullptr;
}  // namespace

ZUV_EXPORT int32_t DllMain(void* module, uint32_t reason, void*)
{
    if (reason == 1) {
        ++attachCount;
        attachedAs = module;
    }
    return 1;
}

ZUV_EXPORT int32_t AttachCount() { return attachCount; }
ZUV_EXPORT void* AttachedAs() { return attachedAs; }
