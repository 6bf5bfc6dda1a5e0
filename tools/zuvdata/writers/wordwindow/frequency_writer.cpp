/*
 * Fills a zeroed table of 20,902 four-byte records, writing each in-range character's GBK weight
 * and then its Big5 weight, little-endian, at its code point's offset.
 */
#include "wordwindow/frequency_writer.h"

namespace zuvdata::wordwindow {

Bytes writeFrequencyTable(const std::map<char16_t, CharacterWeights>& weights)
{
    Bytes out(FrequencyRecordCount * FrequencyRecordSize, 0);
    for (const auto& [unit, weight] : weights) {
        if (unit < FirstFrequencyUnit || unit > LastFrequencyUnit) continue;
        // U+4E01, for example, lands at offset 4.
        const size_t at = FrequencyRecordSize * (unit - FirstFrequencyUnit);
        out[at] = static_cast<uint8_t>(weight.gbk);
        out[at + 1] = static_cast<uint8_t>(weight.gbk >> 8);
        out[at + 2] = static_cast<uint8_t>(weight.big5);
        out[at + 3] = static_cast<uint8_t>(weight.big5 >> 8);
    }
    return out;
}

}  // namespace zuvdata::wordwindow
