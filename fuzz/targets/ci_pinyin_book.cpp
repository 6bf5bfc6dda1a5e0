// vaxiCPY.mpy, the words' own readings: PYCode on a text with a planted pinyin offset, and on
// the words that the sample word book finds (whose offsets point into this file).
// Input: a query part (the offset, u32, then the text, UTF-16LE), then the file.
#include "kodrin_harness.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    fuzz::installCiPinyinBook(parts[1]);
    fuzz::Params params(parts[0]);
    const uint32_t offset = params.u32();
    const std::u16string text = params.units(64);
    fuzz::spellPinyin(text, offset);
    fuzz::lookUpWord(text);
    return 0;
}
