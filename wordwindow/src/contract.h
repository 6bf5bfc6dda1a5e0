#pragma once
// The host contract: the four callbacks that the host registers and the buffers that the library
// lends to them, one instance per process. Everything here is touched only on the user-interface
// thread, nested in the word window's handling of one event.
#include <cstdint>
#include <string_view>

#include <pelmo.h>
#include <zuvtypes.h>

namespace pelmo {

struct HostCallbacks {
    GetTextProc getText = nullptr;
    FindCodeProc findCode = nullptr;
    FindPYCodeProc findPYCode = nullptr;
    LookupInProc lookupIn = nullptr;
};

// The most units the host may fill, the terminator left out.
inline constexpr int32_t MaxCapturedUnits = CapturedTextUnits - 1;

struct CaptureBuffers {
    char16_t CapturedText[CapturedTextUnits] = {};
    CodeSlot CodeList[MaxCodeSlots] = {};
    char PinyinText[PinyinTextBytes] = {};
    int32_t MatchedLength = 0;
    int32_t CodeCount = 0;
    int32_t pos = 0;  // the host's scratch int, never read here
};

extern HostCallbacks Host;
extern CaptureBuffers Capture;

// The host's counters as they are used: within the limits of the buffers they describe
// (MatchedLength 1 to 255, CodeCount 0 to MaxCodeSlots), whatever the host stored.
int32_t matchedLength();
int32_t codeCount();
// CapturedText up to its terminator, never past the buffer.
std::u16string_view capturedText();
// Bytes of PinyinText before its terminator, never past the buffer.
int pinyinLength();

}  // namespace pelmo
