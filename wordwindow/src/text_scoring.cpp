/*
 * Scores a text against the frequency table twice: once as decoded, and once after a round trip
 * through the ANSI code page into the other Chinese code page. It then reports whether the second
 * reading is markedly more frequent.
 */
#include "text_scoring.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <platform/codepage.h>

namespace pelmo {

namespace {

constexpr size_t MinScoredUnits = 7;
constexpr size_t AnsiBytes = 200;
constexpr size_t RedecodedUnits = 80;

size_t unitsBefore(const char16_t* text, size_t cap)
{
    size_t n = 0;
    while (n < cap && text[n] != 0) ++n;
    return n;
}

uint32_t score(std::span<const uint8_t> table, std::u16string_view text, WeightColumn column)
{
    uint32_t total = 0;
    for (char16_t unit : text) total += characterWeight(table, unit, column);
    return total;
}

}  // namespace

uint16_t characterWeight(std::span<const uint8_t> table, char16_t unit, WeightColumn column)
{
    // Each record is 4 bytes, the GBK weight and then the Big5 weight, so U+4E01 in the Big5
    // column reads from offset 4 + 2 = 6.
    if (unit < FirstWeightedUnit || unit > LastWeightedUnit) return 0;
    const size_t offset = FrequencyRecordBytes * (unit - FirstWeightedUnit) + 2 * static_cast<size_t>(column);
    // A short table yields 0 instead of reading past its end.
    if (offset + 2 > table.size()) return 0;
    return static_cast<uint16_t>(table[offset] | table[offset + 1] << 8);
}

bool looksWrittenIn(std::span<const uint8_t> table, const char16_t* text, size_t textCap, uint32_t otherCodePage,
                    WeightColumn ownColumn)
{
    const size_t length = unitsBefore(text, textCap);
    // Texts under 7 units, empty ones included, answer false before any conversion.
    if (length < MinScoredUnits) return false;

    // Only the first 200 ANSI bytes are decoded again, and only the first 80 units of that count.
    const std::u16string_view own(text, length);
    std::string bytes = platform::fromUtf16(own, platform::CodePageAnsi);
    bytes.resize(std::min(bytes.size(), AnsiBytes));
    std::u16string redecoded = platform::toUtf16(bytes, otherCodePage);
    redecoded.resize(std::min(redecoded.size(), RedecodedUnits));

    const WeightColumn otherColumn = ownColumn == WeightColumn::Gbk ? WeightColumn::Big5 : WeightColumn::Gbk;
    const uint32_t ownScore = score(table, own, ownColumn);
    const uint32_t otherScore = score(table, redecoded, otherColumn);
    // An own score of 100 needs an other score of at least 201; with an own score of 0, any
    // positive other score gives true.
    return otherScore > 2 * ownScore;
}

}  // namespace pelmo
