// vaxiZi.ntw, the character code book: the character lookup, the corner search in the simplified
// and the traditional edition, and the pinyin spelled from its records.
// Input: a query part, then the book. Query: the lookup's query flags (u16), Tradion (byte), the
// corner search's arguments, then the characters to look up and spell (UTF-16LE).
#include "kodrin_harness.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    if (!fuzz::installZiBook(parts[1])) return 0;
    fuzz::Params params(parts[0]);
    const uint16_t flags = params.u16();
    kodrin::Tradion = params.byte() & 1;
    const fuzz::CornerQuery corner = fuzz::CornerQuery::read(params);
    const std::u16string text = params.units(64);

    for (const uint32_t edition : {936u, 950u}) {
        kodrin::EditionCodePage = edition;
        fuzz::cornerSearch(corner);
        for (char16_t unit : text.substr(0, 16)) {
            fuzz::lookUpCharacter(unit, flags);
            fuzz::spellPinyin(std::u16string(1, unit));
        }
    }
    fuzz::spellPinyin(text);
    return 0;
}
