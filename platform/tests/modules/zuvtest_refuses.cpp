// A module whose start-up fails. It leaves a mark in the environment, which outlives it.
#include <cstdint>
#include <cstdlib>

#include <zuvexport.h>

ZUV_EXPORT int32_t DllMain(void*, uint32_t reason, void*)
{
    if (reason == 1) setenv("ZUVTEST_REFUSES_ASKED", "1", 1);
    return 0;
}
