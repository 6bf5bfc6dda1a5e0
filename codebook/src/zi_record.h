#pragma once
// The ZiMaBen records of the character code book. A record is handed out only when it lies
// wholly inside the record area: a slot entry or length that points elsewhere gives no record.
#include <cstdint>

#include "bytes.h"
#include "tables.h"

namespace kodrin {

inline constexpr uint16_t ZiFlagAlternate = 0x8000;
inline constexpr uint16_t ZiFlagValidMask = 0x4000;
inline constexpr uint32_t ZiRecordHeader = 16;
// The area's first bytes hold no record.
inline constexpr uint32_t ZiAreaLead = 16;

inline uint16_t ziLength(const uint8_t* rec) { return load16(rec); }
inline uint16_t ziHanzi(const uint8_t* rec) { return load16(rec + 2); }
inline uint8_t ziStrokes(const uint8_t* rec) { return rec[4]; }
inline uint8_t ziStructure(const uint8_t* rec) { return rec[5]; }
inline uint8_t ziPyInitial(const uint8_t* rec) { return rec[6]; }
inline uint8_t ziPyFinal(const uint8_t* rec) { return rec[7]; }
inline uint16_t ziMatchIndex(const uint8_t* rec) { return load16(rec + 12); }
inline void setZiMatchIndex(uint8_t* rec, uint16_t index) { store16(rec + 12, index); }
inline uint16_t ziFlags(const uint8_t* rec) { return load16(rec + 14); }
inline bool ziHasValidMask(const uint8_t* rec) { return (ziFlags(rec) & ZiFlagValidMask) != 0; }
inline uint32_t ziValidMask(const uint8_t* rec) { return load32(rec + ziLength(rec) - 4); }
inline uint16_t ziCode(const uint8_t* rec, int i) { return load16(rec + ZiRecordHeader + 2 * i); }

// Positions in `codes`: the record's bytes behind the header, less the validMask when it has one.
inline int ziCodeCount(const uint8_t* rec)
{
    int n = (static_cast<int>(ziLength(rec)) - static_cast<int>(ZiRecordHeader)) / 2;
    if (ziHasValidMask(rec)) n -= 2;
    return n;
}

// The record at byte offset `at` of ZiBook, or null when it does not lie wholly in the area.
inline uint8_t* ziRecordAt(uint64_t at)
{
    const BookLayout& area = ZiBookLayout;
    if (at < area.areaStart || at + ZiRecordHeader > area.areaEnd) return nullptr;
    uint8_t* rec = ZiBook.data() + at;
    if (ziLength(rec) < ZiRecordHeader || at + ziLength(rec) > area.areaEnd) return nullptr;
    return rec;
}

// The record that the slot index names for a slot, whatever its character.
inline uint8_t* ziRecordAtSlot(uint16_t slot)
{
    if (ZiBook.empty()) return nullptr;
    const uint32_t entry = load32(ZiBook.data() + ZiBookLayout.indexOffset + 4 * static_cast<size_t>(slot));
    return ziRecordAt(static_cast<uint64_t>(ZiBookLayout.areaStart) + entry);
}

// The record right behind rec (its alternate when rec has ZiFlagAlternate), or null.
inline uint8_t* ziNextRecord(const uint8_t* rec)
{
    return ziRecordAt(static_cast<uint64_t>(rec - ZiBook.data()) + ziLength(rec));
}

// The records in file order, for the scans: from the first behind the area's lead while a record
// starts more than 5 bytes before the area's end; a record that does not fit ends the scan.
inline uint8_t* ziScanRecord(uint64_t at)
{
    if (at + 5 >= ZiBookLayout.areaEnd) return nullptr;
    return ziRecordAt(at);
}
inline uint8_t* ziFirstRecord() { return ziScanRecord(static_cast<uint64_t>(ZiBookLayout.areaStart) + ZiAreaLead); }
inline uint8_t* ziScanNext(const uint8_t* rec)
{
    return ziScanRecord(static_cast<uint64_t>(rec - ZiBook.data()) + ziLength(rec));
}

// The validity rule: which validMask bit admits code i, for this edition and mode.
inline bool ziCodeValid(uint32_t validMask, int i, uint16_t queryFlags)
{
    constexpr uint16_t QueryFlagTraditionalCodes = 0x0800;
    int bit = 2 * i;
    if (EditionCodePage != 936 && (Tradion != 0 || (queryFlags & QueryFlagTraditionalCodes))) bit += 1;
    return (validMask >> (bit & 31)) & 1;
}

}  // namespace kodrin
