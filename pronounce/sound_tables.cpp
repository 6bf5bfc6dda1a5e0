/*
 * Scans the two in-memory data tables linearly. The character table is read in fixed 12-byte
 * records. The sound index is read in variable-length records whose end offsets chain into
 * extents.
 */
#include "sound_tables.h"

#include <algorithm>
#include <cstring>

namespace pronounce {

namespace {

// Each record begins with a length byte and a four-byte little-endian end offset, followed by the
// name and one more byte, so a record with a 4-byte name takes 5 + 4 + 1 = 10 bytes.
constexpr size_t IndexHeaderBytes = 5;  // name length, end offset

uint32_t read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

}  // namespace

std::optional<std::string_view> findCharSoundName(std::span<const uint8_t> table, std::string_view character)
{
    if (character.size() != 2) return std::nullopt;
    // The count is clamped to the records the table actually holds, so a short table is never read
    // past its end.
    const size_t records = std::min(CharPinyinSearchedRecords, table.size() / CharPinyinRecordBytes);
    for (size_t r = 0; r < records; ++r) {
        const uint8_t* record = &table[r * CharPinyinRecordBytes];
        if (std::memcmp(record, character.data(), 2) != 0) continue;
        const auto* name = reinterpret_cast<const char*>(record + 2);
        return std::string_view(name, strnlen(name, CharPinyinRecordBytes - 2));
    }
    return std::nullopt;
}

std::optional<SoundExtent> findSound(std::span<const uint8_t> index, std::string_view key)
{
    uint32_t start = 0;
    size_t at = 0;
    while (index.size() - at >= IndexHeaderBytes) {
        const size_t nameLength = index[at];
        const size_t recordBytes = IndexHeaderBytes + nameLength + 1;
        if (index.size() - at < recordBytes) break;
        const uint32_t end = read32(&index[at + 1]);
        // A view comparison: an empty key may have no data pointer at all.
        const std::string_view name(reinterpret_cast<const char*>(&index[at + IndexHeaderBytes]), nameLength);
        if (name == key) return SoundExtent{start, end};
        // The next record's sound starts where this one ended: with ends 100 and then 250, the
        // second extent is {100, 250}.
        start = end;
        at += recordBytes;
    }
    return std::nullopt;
}

}  // namespace pronounce
