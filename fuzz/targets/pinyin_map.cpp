// map.txt, the pinyin spellings of initials and finals, read at load and spelled by PYCode.
// Input: a query part (the text to spell, UTF-16LE), then map.txt.
#include "kodrin_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    fuzz::installPinyinMap(parts[1]);
    fuzz::Params params(parts[0]);
    const std::u16string text = params.units(64);
    fuzz::spellPinyin(text);
    for (char16_t unit : fuzz::SampleCharacters) fuzz::spellPinyin(std::u16string(1, unit));
    return 0;
}
