#pragma once
// The pronunciation library (Pronounce.dll): the exports and their C signatures.
#include <cstdint>

#include <platform/com/activation.h>

#include "zuvexport.h"

// 8-bit text in the ANSI code page; a leading byte 0 makes the call a probe of what follows.
using PronouncePronounceString = int32_t(char* text);

#ifdef ZUV_BUILDING_PRONOUNCE
ZUV_EXPORT PronouncePronounceString PronounceString;
// The COM server of the automation class Play.
ZUV_EXPORT platform::com::DllCanUnloadNowFn DllCanUnloadNow;
ZUV_EXPORT platform::com::DllGetClassObjectFn DllGetClassObject;
ZUV_EXPORT platform::com::DllRegisterServerFn DllRegisterServer;
ZUV_EXPORT platform::com::DllUnregisterServerFn DllUnregisterServer;
#endif
