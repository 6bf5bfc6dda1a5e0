// pingdu.dat: two weights per code point U+4E00..U+9FA5.
#include <stdexcept>

#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

// Keys outside the range are refused before any output. Every code point in the range then gets
// one 4-byte record at (u - FrequencyFirst) × 4. A code point without a weight gets a default
// FrequencyWeight.
Bytes writeFrequencyTable(const std::map<char16_t, FrequencyWeight>& weights)
{
    for (const auto& [unit, weight] : weights)
        if (unit < FrequencyFirst || unit > FrequencyLast)
            throw std::invalid_argument("pingdu.dat has no record for a character outside U+4E00..U+9FA5");
    Bytes out;
    out.reserve((FrequencyLast - FrequencyFirst + 1) * 4);
    for (char32_t u = FrequencyFirst; u <= FrequencyLast; ++u) {
        auto it = weights.find(static_cast<char16_t>(u));
        FrequencyWeight w = it == weights.end() ? FrequencyWeight{} : it->second;
        detail::put16(out, w.gbk);
        detail::put16(out, w.big5);
    }
    return out;
}

}  // namespace zuvdata::dictionary
