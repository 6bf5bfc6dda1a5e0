// A module without DllMain that links a library which has one.
#include <cstdint>

#include <zuvexport.h>

ZUV_EXPORT int32_t BaseAnswer();

ZUV_EXPORT int32_t PlainAnswer() { return BaseAnswer() + 1; }
