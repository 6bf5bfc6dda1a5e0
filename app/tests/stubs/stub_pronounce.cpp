// A stand-in for the pronunciation library: knows no sound.
#include <cstdint>

#include <zuvexport.h>

ZUV_EXPORT int32_t DllMain(void*, uint32_t, void*) { return 1; }
ZUV_EXPORT int32_t PronounceString(char*) { return 0; }
