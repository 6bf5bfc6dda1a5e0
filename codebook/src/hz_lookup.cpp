// The codes, stroke count and structure of one character, and the library's mode byte.
#include <kodrin.h>

#include "code_slots.h"
#include "hz_index.h"
#include "message.h"
#include "tables.h"
#include "zdy_scan.h"
#include "zi_record.h"

using namespace kodrin;

namespace {

// For a simplified query the record without flag 0x0040 gives way to its alternate, for a
// traditional one the record with it; both bits set take the alternate.
constexpr uint16_t ZiFlagSimplifiedFirst = 0x0040;

bool takesAlternate(const uint8_t* rec, uint16_t flags)
{
    if (!(ziFlags(rec) & ZiFlagAlternate)) return false;
    const bool simplifiedFirst = (ziFlags(rec) & ZiFlagSimplifiedFirst) != 0;
    return ((flags & QueryFlagSimplified) && !simplifiedFirst) || ((flags & QueryFlagTraditional) && simplifiedFirst);
}

// The override codes of hz from ziidx.dat / zisrm.dat, as slots from slot 0; false when hz has
// none or its range does not lie in zisrm.dat.
bool overrideCodes(uint16_t hz, CodeSlot* codes, int32_t* codeCount)
{
    const size_t count = ZiIdx.size() / 4;
    size_t lo = 0, hi = count;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const uint16_t at = load16(ZiIdx.data() + 4 * mid);
        if (at == hz) {
            const size_t begin = mid == 0 ? 0 : load16(ZiIdx.data() + 4 * (mid - 1) + 2);
            const size_t end = load16(ZiIdx.data() + 4 * mid + 2);
            if (begin > end || end > ZiSrm.size() / 2) return false;
            *codeCount = 0;
            for (size_t i = begin; i < end && *codeCount < MaxCodeSlots; ++i)
                slotFromOverrideCode(codes[(*codeCount)++], load16(ZiSrm.data() + 2 * i));
            return true;
        }
        if (at < hz) lo = mid + 1;
        else hi = mid;
    }
    return false;
}

void recordCodes(const uint8_t* rec, uint16_t flags, CodeSlot* codes, int32_t* codeCount)
{
    const bool masked = ziHasValidMask(rec);
    const int n = ziCodeCount(rec);
    for (int i = 0; i < n && *codeCount < MaxCodeSlots; ++i) {
        if (masked && !ziCodeValid(CodeMask, i, flags)) continue;
        const uint16_t code = ziCode(rec, i);
        if (code == 0xFFFF) break;
        slotFromBookCode(codes[(*codeCount)++], code);
    }
}

// A character the code book lacks: the active user dictionary alone answers.
uint8_t userDictionaryOnly(uint32_t hz, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    if (!activeUserDictionaryOn()) return 0;
    *matchedLength = 1;
    *codeCount = 0;
    return FindSrmFromZdyHz(hz, codes, matchedLength, codeCount);
}

}  // namespace

uint8_t setTradion(int32_t value)
{
    Tradion = static_cast<uint8_t>(value);
    return Tradion;
}

uint8_t FindSrmFromHz(uint32_t hzArg, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount, int32_t* strokes,
                      int32_t* structure, uint32_t flagsArg)
{
    const uint16_t hz = static_cast<uint16_t>(hzArg);
    const uint16_t flags = static_cast<uint16_t>(flagsArg);
    const uint16_t slot = HzIndex(hz);
    if (slot == NoHzIndex) return 0;

    const uint8_t* rec = ziRecordAtSlot(slot);
    if (!rec || ziHanzi(rec) != hz) return userDictionaryOnly(hz, codes, matchedLength, codeCount);
    if (takesAlternate(rec, flags)) {
        rec = ziNextRecord(rec);
        if (!rec) return userDictionaryOnly(hz, codes, matchedLength, codeCount);
    }

    *matchedLength = 1;
    *codeCount = 0;
    if (ziHanzi(rec) != hz) {
        showMessage(u"hz!=ZiMaBen->hanzi", u"FindSrmFromHz", platform::MB_OK | platform::MB_ICONINFORMATION);
        return 0;
    }
    *strokes = ziStrokes(rec);
    *structure = ziStructure(rec);
    if (ziHasValidMask(rec)) CodeMask = ziValidMask(rec);

    if (!overrideCodes(hz, codes, codeCount)) recordCodes(rec, flags, codes, codeCount);
    if (activeUserDictionaryOn()) FindSrmFromZdyHz(hz, codes, matchedLength, codeCount);
    OrderCodeSlots(codes, *codeCount, 4);
    return 1;
}
