#pragma once
// Writer of the word window library's frequency table pingdu.dat: one 4-byte record for every
// code point from U+4E00 to U+9FA5, its weight as a GBK character then as a Big5 character,
// each an unsigned 16-bit little-endian number; no header. Deterministic.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace zuvdata::wordwindow {

using Bytes = std::vector<uint8_t>;

inline constexpr char16_t FirstFrequencyUnit = 0x4E00;
inline constexpr char16_t LastFrequencyUnit = 0x9FA5;
inline constexpr uint32_t FrequencyRecordCount = LastFrequencyUnit - FirstFrequencyUnit + 1;  // 20,902
inline constexpr uint32_t FrequencyRecordSize = 4;

struct CharacterWeights {
    uint16_t gbk = 0;
    uint16_t big5 = 0;
};

// Characters not in weights weigh 0 in both columns; units outside the range are ignored.
Bytes writeFrequencyTable(const std::map<char16_t, CharacterWeights>& weights);

}  // namespace zuvdata::wordwindow
