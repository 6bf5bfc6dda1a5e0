// The slot rule and the nibble forms of character codes.
#include "codebook/codebook_writers.h"

namespace zuvdata::codebook {

namespace {

constexpr uint16_t NoDigit = 0xF;
constexpr uint16_t Mark = 0xE;

// A digit gives its value and 'J' gives the mark 0xE. Anything else, a blank, '?' or any other
// char, gives 0xF.
uint16_t nibbleOf(char c)
{
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(c - '0');
    if (c == 'J') return Mark;
    return NoDigit;
}

}  // namespace

// 0x3400..0x9FFE map to slots 0..27646, and 0xE000..0xF8FF map to 27648..34047 (0xE000 - 0x7400 =
// 27648). Slot 27647 is never returned.
uint16_t hzSlot(char16_t unit)
{
    if (unit >= 0x3400 && unit <= 0x9FFE) return static_cast<uint16_t>(unit - 0x3400);
    if (unit >= 0xE000 && unit <= 0xF8FF) return static_cast<uint16_t>(unit - 0x7400);
    return NoHzIndex;
}

// With 'J' at position mark, the positions before it fill nibbles 0..2 from the low end, the rest
// get 0xF, and the top nibble is 0xE. "1J" gives 1, F, F, E, that is 0xEFF1. Without 'J', four
// positions run from low to high and missing ones are 0xF: "12 4" gives 0x4F21.
uint16_t bookCode(std::string_view slotText)
{
    const size_t mark = slotText.find('J');
    if (mark != std::string_view::npos) {
        uint16_t code = Mark << 12;
        for (size_t j = 0; j < 3; ++j) code |= (j < mark ? nibbleOf(slotText[j]) : NoDigit) << (4 * j);
        return code;
    }
    uint16_t code = 0;
    for (size_t j = 0; j < 4; ++j) code |= (j < slotText.size() ? nibbleOf(slotText[j]) : NoDigit) << (4 * j);
    return code;
}

// Position 0 goes to the top nibble, and a missing position gives 0xF. "1J" gives 1, E, F, F, that
// is 0x1EFF.
uint16_t overrideCode(std::string_view slotText)
{
    uint16_t code = 0;
    for (size_t j = 0; j < 4; ++j) code |= (j < slotText.size() ? nibbleOf(slotText[j]) : NoDigit) << (12 - 4 * j);
    return code;
}

}  // namespace zuvdata::codebook
