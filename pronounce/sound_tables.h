#pragma once
// The sound index (py.idx) and the character-to-sound-name table (hz1py.txt), searched by
// linear scans where they lie in memory. No read leaves the bytes given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pronounce {

inline constexpr size_t CharPinyinRecordBytes = 12;
inline constexpr size_t CharPinyinSearchedRecords = 21004;
inline constexpr size_t CharPinyinTableBytes = 21006 * CharPinyinRecordBytes;

// The sound name of the first of the first 21,004 records whose two character bytes equal
// character's; nullopt when there is none. The name ends at its byte 0 and never leaves its
// record.
std::optional<std::string_view> findCharSoundName(std::span<const uint8_t> table, std::string_view character);

// Where a sound lies in py.wav: from the end offset of the record before (0 for the first) to
// its own end offset.
struct SoundExtent {
    uint32_t start = 0;
    uint32_t end = 0;
};

// The extent of the first index record named key. A record cut short by the end of the index
// ends it.
std::optional<SoundExtent> findSound(std::span<const uint8_t> index, std::string_view key);

}  // namespace pronounce
