/*
 * Reads the edition code page from init.dat once. Through languageEdition, it then maps that code
 * page to one of three fixed sets of font faces, tooltip texts and user-dictionary library names.
 */
#include "edition.h"

#include <platform/file.h>
#include <zuvtypes.h>

namespace pelmo {

namespace {

uint32_t EditionCodePage = 0;

constexpr EditionChoices SimplifiedChoices{u"宋体-18030", u"宋体-18030", {u"朗读", u"在字典中查询"}, "Ubook1.dll", nullptr};
constexpr EditionChoices TraditionalChoices{u"細明體", u"細明體", {u"朗讀", u"在字典中查詢"}, "Ubook2.dll", "Ubook3.dll"};
constexpr EditionChoices EnglishChoices{u"xxMing", u"MingLiu", {u"Speach", u"Look up in dictionary"}, "Ubook4.dll", nullptr};

}  // namespace

void readEditionCodePage()
{
    auto file = platform::File::open("init.dat", platform::FileAccess::Read);
    if (!file) return;
    uint8_t bytes[4] = {};
    // A failed read leaves the code page at 0.
    if (file->readAt(0, bytes, sizeof bytes) < 0) return;
    // The top byte is widened to unsigned before its 24-bit shift so that shift stays out of the
    // signed int range; the lower shifts fit as they are.
    EditionCodePage = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t GetInitCodePage() { return EditionCodePage; }

const EditionChoices& editionChoices(uint32_t editionCodePage)
{
    switch (languageEdition(editionCodePage)) {
    case LanguageEdition::Simplified:
        return SimplifiedChoices;
    case LanguageEdition::Traditional:
        return TraditionalChoices;
    case LanguageEdition::English:
        break;
    }
    // Any edition not matched above falls back to the English choices.
    return EnglishChoices;
}

}  // namespace pelmo
