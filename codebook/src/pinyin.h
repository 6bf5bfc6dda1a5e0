#pragma once
// The pinyin spellings: initials and toned finals from map.txt.
#include <cstdint>

namespace kodrin {

inline constexpr int InitialCount = 24;
inline constexpr int InitialBytes = 5;
inline constexpr int FinalCount = 176;
inline constexpr int FinalBytes = 12;

// Slot 0 of each is the empty string; slots 1.. come from map.txt lines 1 to 23 and 24 to 198.
extern char PYInitials[InitialCount][InitialBytes];
extern char PYFinals[FinalCount][FinalBytes];

// Fills PYInitials and PYFinals from the mapped map.txt; always 1.
uint8_t LoadPYMap();

}  // namespace kodrin
