#pragma once
// Decides whether a text, decoded as one Chinese code page, was really written in the other,
// by the character weights of the frequency table (pingdu.dat: for every code point from
// U+4E00 to U+9FA5 a 16-bit GBK weight and a 16-bit Big5 weight, little-endian).
#include <cstddef>
#include <cstdint>
#include <span>

namespace pelmo {

inline constexpr char16_t FirstWeightedUnit = 0x4E00;
inline constexpr char16_t LastWeightedUnit = 0x9FA5;
inline constexpr size_t FrequencyRecordBytes = 4;

enum class WeightColumn { Gbk = 0, Big5 = 1 };

// The unit's weight in one column; 0 for a unit without a record or a record past the table's end.
uint16_t characterWeight(std::span<const uint8_t> table, char16_t unit, WeightColumn column);

// The text (up to its terminator, at most textCap units) scored as it stands in ownColumn, and
// its ANSI bytes decoded again as otherCodePage scored in the other column (a long text is cut:
// its first 200 bytes, and of those the first 80 units); true when the other score is more than
// twice the own one. Texts shorter than 7 units answer false.
bool looksWrittenIn(std::span<const uint8_t> table, const char16_t* text, size_t textCap, uint32_t otherCodePage,
                    WeightColumn ownColumn);

}  // namespace pelmo
