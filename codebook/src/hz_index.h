#pragma once
// The character slot rule shared by both code books' slot indexes.
#include <cstdint>

namespace kodrin {

inline constexpr uint32_t SlotCount = 34048;
// The slot of every unit that is no character. U+9FF0 lands on it too, so it is none either.
inline constexpr uint16_t NoHzIndex = 27632;

constexpr uint16_t HzIndex(uint16_t unit)
{
    if (unit >= 0x3400 && unit <= 0x9FFE) return static_cast<uint16_t>(unit - 0x3400);
    if (unit >= 0xE000 && unit <= 0xF8FF) return static_cast<uint16_t>(unit - 0x7400);
    return NoHzIndex;
}

}  // namespace kodrin
