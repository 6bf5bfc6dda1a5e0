// A user-dictionary library for the word window's tests: the library only looks its exports
// up. Built in variants with and without "AddWord".
#include <cstdint>

#include <zuvexport.h>

#include "module_record.h"

ZUV_EXPORT int32_t DllMain(void*, uint32_t reason, void*)
{
    if (reason == 1) recordLoad(STANDIN_NAME);
    return 1;
}
ZUV_EXPORT int32_t Convert() { return 0; }
#ifdef WITH_ADD_WORD
ZUV_EXPORT int32_t AddWord() { return 0; }
#endif
