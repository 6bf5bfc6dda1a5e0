/*
 * Turns the search view's list indexes into FindHz's arguments, reading the stroke count from the
 * field's text, and picks the nothing-chosen message by the query flags.
 */
#include "cornerquery.h"

#include <algorithm>
#include <charconv>

#include <zuvtypes.h>

namespace searchview {

namespace {

// Digit byte of item index (above 0) of a corner list: the top-left list starts its shapes at
// index 1, the others at index 2 behind their "no stroke" item.
char cornerDigit(size_t corner, int index)
{
    // For the top-left list, index 1 gives '0'; for the other lists, index 1 gives '?' and index 2
    // gives '0'.
    if (corner == 0) return static_cast<char>('0' + (index - 1));
    return index == 1 ? '?' : static_cast<char>('0' + (index - 2));
}

}  // namespace

std::optional<int32_t> parseDecimal(std::string_view text)
{
    // from_chars takes no '+', so it is stripped here and "+-5" is refused. The end test refuses
    // trailing text such as "12a", and the errc test refuses a value past 32 bits.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<CornerQuery> buildCornerQuery(const CornerChoices& choices)
{
    CornerQuery query;
    query.strokes = MatchAny;
    if (choices.strokeIndex > 0) {
        const std::optional<int32_t> strokes = parseDecimal(choices.strokeText);
        if (!strokes) return std::nullopt;
        // Only the low byte is kept: 300 gives 44 and -1 gives 255.
        query.strokes = static_cast<uint8_t>(static_cast<uint32_t>(*strokes) & 0xFF);
    }
    // No selected item (-1) is any structure.
    query.structureIndex = static_cast<uint8_t>(std::max(choices.structureIndex, 0));
    for (size_t corner = 0; corner < 4; ++corner) {
        const int index = choices.corners[corner];
        if (index <= 0) continue;
        query.digits[corner] = cornerDigit(corner, index);
        // Each chosen corner sets one nibble: corners 0 and 2 give 0x0F0F.
        query.digitMask |= static_cast<uint16_t>(0xF << (4 * corner));
        ++query.cornerCount;
    }
    return query;
}

Message nothingChosenMessage(uint16_t queryFlags)
{
    // Traditional is tested first, so it wins when both flags are set.
    if (queryFlags & QueryFlagTraditional) return {u"沒找到符合條件的記錄", u"提示"};
    if (queryFlags & QueryFlagSimplified) return {u"没找到符合条件的记录", u"提示"};
    return {u"Can not find record", u"Notice"};
}

}  // namespace searchview
