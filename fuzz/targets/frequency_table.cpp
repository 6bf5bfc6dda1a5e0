// pingdu.dat, the frequency table, read by the text scoring of the word window library.
// Input: a text part (UTF-16LE, at most the library's 128 units), then the table.
#include <algorithm>
#include <memory>

#include <platform/codepage.h>

#include "fuzz_input.h"
#include "text_scoring.h"

namespace {

constexpr size_t ScoredTextUnits = 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    fuzz::Params params(parts[0]);
    const std::u16string text = params.units(ScoredTextUnits);
    auto scored = std::make_unique<char16_t[]>(ScoredTextUnits);
    std::copy(text.begin(), text.end(), scored.get());

    const std::span<const uint8_t> table = parts[1];
    pelmo::looksWrittenIn(table, scored.get(), ScoredTextUnits, platform::CodePageBig5, pelmo::WeightColumn::Gbk);
    pelmo::looksWrittenIn(table, scored.get(), ScoredTextUnits, platform::CodePageGbk, pelmo::WeightColumn::Big5);
    return 0;
}
