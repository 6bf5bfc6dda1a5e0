#pragma once
// The corner query that the search view hands to FindHz, built from the item indexes of its six
// choice lists, and the message shown when nothing is chosen.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace searchview {

// What the six choice lists hold; an index of -1 means no item is selected (the user emptied the
// field or typed a text that matches no item).
struct CornerChoices {
    // Top-left, top-right, bottom-left, bottom-right. The top-left list has no "no stroke" item.
    std::array<int, 4> corners = {};
    int strokeIndex = 0;
    // The stroke list's field as 8-bit text: the count searched for is its number, not the index.
    std::string_view strokeText;
    int structureIndex = 0;
};

// FindHz's arguments, in its order (without the flags and the sink).
struct CornerQuery {
    std::array<char, 4> digits = {};  // '0'..'9', '?' for no stroke, 0 for a free corner
    uint16_t digitMask = 0;
    int32_t cornerCount = 0;
    uint8_t strokes = 0;
    uint8_t structureIndex = 0;
};

// Nothing when a stroke count is chosen but the field's text is not a decimal integer.
std::optional<CornerQuery> buildCornerQuery(const CornerChoices& choices);

// A decimal integer with an optional sign, within 32 bits; anything else is refused.
std::optional<int32_t> parseDecimal(std::string_view text);

struct Message {
    std::u16string_view text;
    std::u16string_view caption;
};
// The nothing-chosen message in the character set that the query flags select.
Message nothingChosenMessage(uint16_t queryFlags);

}  // namespace searchview
