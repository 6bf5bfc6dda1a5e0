#include "text_scoring.h"

#include <cstring>

#include <platform/codepage.h>

namespace pelmo {

namespace {

constexpr size_t MinScoredUnits = 7;
constexpr int AnsiBytes = 200;
constexpr int RedecodedUnits = 80;

size_t unitsBefore(const char16_t* text, size_t cap)
{
    size_t n = 0;
    while (n < cap && text[n] != 0) ++n;
    return n;
}

uint32_t score(std::span<const uint8_t> table, const char16_t* text, size_t length, WeightColumn column)
{
    uint32_t total = 0;
    for (size_t i = 0; i < length; ++i) total += characterWeight(table, text[i], column);
    return total;
}

}  // namespace

uint16_t characterWeight(std::span<const uint8_t> table, char16_t unit, WeightColumn column)
{
    if (unit < FirstWeightedUnit || unit > LastWeightedUnit) return 0;
    const size_t offset = FrequencyRecordBytes * (unit - FirstWeightedUnit) + 2 * static_cast<size_t>(column);
    if (offset + 2 > table.size()) return 0;
    return static_cast<uint16_t>(table[offset] | table[offset + 1] << 8);
}

bool looksWrittenIn(std::span<const uint8_t> table, const char16_t* text, size_t textCap, uint32_t otherCodePage,
                    WeightColumn ownColumn)
{
    const size_t length = unitsBefore(text, textCap);
    if (length < MinScoredUnits) return false;

    // A result that does not fit its fixed buffer keeps whatever part the conversion wrote.
    char bytes[AnsiBytes + 1] = {};
    platform::wideToMultiByte(platform::CodePageAnsi, text, static_cast<int>(length), bytes, AnsiBytes);
    char16_t redecoded[RedecodedUnits + 1] = {};
    platform::multiByteToWide(otherCodePage, bytes, static_cast<int>(std::strlen(bytes)), redecoded, RedecodedUnits);

    const WeightColumn otherColumn = ownColumn == WeightColumn::Gbk ? WeightColumn::Big5 : WeightColumn::Gbk;
    const uint32_t ownScore = score(table, text, length, ownColumn);
    const uint32_t otherScore = score(table, redecoded, unitsBefore(redecoded, RedecodedUnits), otherColumn);
    return otherScore > 2 * ownScore;
}

}  // namespace pelmo
