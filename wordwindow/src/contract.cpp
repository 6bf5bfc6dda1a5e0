/*
 * Holds the one instance of the host callbacks and the capture buffers, and reads the host-written
 * counters and strings clamped to the buffers' sizes.
 */
#include "contract.h"

#include <algorithm>
#include <cstring>

namespace pelmo {

HostCallbacks Host;
CaptureBuffers Capture;

// A MatchedLength of 0 or less still reads as 1.
int32_t matchedLength() { return std::clamp(Capture.MatchedLength, 1, MaxCapturedUnits); }
int32_t codeCount() { return std::clamp(Capture.CodeCount, 0, MaxCodeSlots); }

std::u16string_view capturedText()
{
    size_t length = 0;
    while (length < CapturedTextUnits && Capture.CapturedText[length] != 0) ++length;
    return {Capture.CapturedText, length};
}

int pinyinLength() { return static_cast<int>(strnlen(Capture.PinyinText, PinyinTextBytes)); }

}  // namespace pelmo
