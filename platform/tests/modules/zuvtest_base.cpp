// A dependency with an entry of its own: loading a module that links it must not run it.
#include <cstdint>
#include <cstdlib>

#include <zuvexport.h>

ZUV_EXPORT int32_t DllMain(void*, uint32_t reason, void*)
{
    if (reason == 1) setenv("ZUVTEST_BASE_ASKED", "1", 1);
    return 0;
}

ZUV_EXPORT int32_t BaseAnswer() { return 7; }
