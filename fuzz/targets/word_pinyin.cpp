// ncipy.txt and npy.txt, the word-pinyin table and its syllables, searched by PYCode.
// Input: a query part (the text, UTF-16LE), ncipy.txt, npy.txt.
#include "kodrin_harness.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 3);
    kodrin::WordPinyinTable = std::move(parts[1]);
    kodrin::SyllableTable = std::move(parts[2]);
    fuzz::Params params(parts[0]);
    const std::u16string text = params.units(64);
    fuzz::spellPinyin(text);
    if (!text.empty()) fuzz::spellPinyin(text.substr(0, 1));
    return 0;
}
