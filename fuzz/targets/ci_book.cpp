// vaxiCi.ntw, the word code book: the word lookup from each position of a text, and the pinyin
// of the word it finds. Input: a query part (Tradion, byte, then the text, UTF-16LE), then the book.
#include "kodrin_harness.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    if (!fuzz::installCiBook(parts[1])) return 0;
    fuzz::Params params(parts[0]);
    kodrin::Tradion = params.byte() & 1;
    const std::u16string text = params.units(255);
    for (size_t start = 0; start < std::min<size_t>(text.size(), 8); ++start)
        fuzz::lookUpWord(std::u16string_view(text).substr(start));
    return 0;
}
