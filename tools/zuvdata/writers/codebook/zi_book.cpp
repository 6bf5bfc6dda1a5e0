// vaxiZi.ntw (the character code book) and the override tables ziidx.dat / zisrm.dat.
#include <algorithm>

#include "byte_writer.h"

namespace zuvdata::codebook {

using namespace detail;

namespace {

// The record area's first bytes hold no record.
constexpr uint32_t AreaLead = 16;

// Only units in these two ranges are placed in the index. A record for any other unit is still
// written, but it is reachable only through slotEntries.
bool hasSlot(char16_t unit) { return (unit >= 0x3400 && unit <= 0x9FFE) || (unit >= 0xE000 && unit <= 0xF8FF); }

void putRecord(Bytes& out, const ZiRecord& r)
{
    // ZiFlagValidMask is set whenever a valid mask exists, which marks the 4 extra bytes written
    // at the end of the record.
    const uint16_t flags = static_cast<uint16_t>(r.flags | (r.validMask ? ZiFlagValidMask : 0));
    // storedLength lets a fixture write a wrong length. Otherwise the field holds the true length
    // from ziRecordLength.
    put16(out, r.storedLength.value_or(ziRecordLength(r)));
    put16(out, r.hanzi);
    put8(out, r.strokes);
    put8(out, r.structure);
    put8(out, r.pyInitial);
    put8(out, r.pyFinal);
    put32(out, 0);
    put16(out, 0);  // matchIndex: the corner search's scratch
    put16(out, flags);
    for (uint16_t code : r.codes) put16(out, code);
    if (r.validMask) put32(out, *r.validMask);
}

}  // namespace

// This must match the bytes that putRecord writes, because ziRecordOffsets places each record with
// it. Example: 3 codes plus a mask give ZiRecordHeaderSize + 6 + 4.
uint16_t ziRecordLength(const ZiRecord& record)
{
    return static_cast<uint16_t>(ZiRecordHeaderSize + 2 * record.codes.size() + (record.validMask ? 4 : 0));
}

// Offsets count from the record area's start. The first record is at AreaLead (16), and each next
// one starts at the previous offset plus its length. For example, records of 20 and 24 bytes lie
// at 16 and 36.
std::vector<uint32_t> ziRecordOffsets(const ZiBook& book)
{
    std::vector<uint32_t> offsets;
    offsets.reserve(book.records.size());
    uint32_t at = AreaLead;
    for (const ZiRecord& r : book.records) {
        offsets.push_back(at);
        at += ziRecordLength(r);
    }
    return offsets;
}

Bytes writeZiBook(const ZiBook& book)
{
    const std::vector<uint32_t> offsets = ziRecordOffsets(book);
    // A slot that no record claims points at AreaLead, the 16 zero bytes that hold no record.
    std::vector<uint32_t> slots(SlotCount, AreaLead);
    std::vector<bool> taken(SlotCount, false);
    for (size_t i = 0; i < book.records.size(); ++i) {
        const char16_t hz = book.records[i].hanzi;
        if (!hasSlot(hz)) continue;
        const uint16_t slot = hzSlot(hz);
        // The first record with a given slot takes it. Later records with the same slot leave the
        // entry unchanged.
        if (!taken[slot]) {
            taken[slot] = true;
            slots[slot] = offsets[i];
        }
    }
    // Explicit slotEntries are applied last, so they override the computed offsets. A slot number
    // of SlotCount or more is ignored.
    for (const auto& [slot, entry] : book.slotEntries)
        if (slot < SlotCount) slots[slot] = entry;

    Bytes out = bookHeaderAndIndex();
    for (uint32_t s = 0; s < SlotCount; ++s) patch32(out, BookHeaderSize + 4 * s, slots[s]);
    const size_t areaStart = out.size();
    // These zero bytes make the written records land at exactly the offsets from ziRecordOffsets.
    out.resize(areaStart + AreaLead, 0);
    for (const ZiRecord& r : book.records) putRecord(out, r);
    patch32(out, BookAreaSizeField, static_cast<uint32_t>(out.size() - areaStart));
    return out;
}

// Overrides for the same hanzi are merged, their codes joined in input order, and written in
// ascending unit order because of the std::map. Each ziidx entry is the hanzi plus the running end
// count of codes in zisrm, counted in codes rather than bytes. Example: A with 2 codes and B with
// 3 give (A,2) and (B,5). The 16-bit count wraps after 65535.
ZiOverrideFiles writeZiOverrides(const std::vector<ZiOverride>& overrides)
{
    std::map<char16_t, std::vector<uint16_t>> byHanzi;
    for (const ZiOverride& o : overrides) {
        auto& codes = byHanzi[o.hanzi];
        codes.insert(codes.end(), o.codes.begin(), o.codes.end());
    }
    ZiOverrideFiles files;
    uint16_t end = 0;
    for (const auto& [hanzi, codes] : byHanzi) {
        for (uint16_t code : codes) put16(files.zisrm, code);
        end = static_cast<uint16_t>(end + codes.size());
        put16(files.ziidx, hanzi);
        put16(files.ziidx, end);
    }
    return files;
}

}  // namespace zuvdata::codebook
