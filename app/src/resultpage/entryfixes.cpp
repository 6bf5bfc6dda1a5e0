/*
 * Corrects entries where they stand without changing the length of any span. The patch tables are
 * searched by character and entry index j through findPatch, which returns the first matching row
 * or null. pinyinPass walks the display pinyin up to its terminator, rewriting units and at times
 * the sound name, and cleanText walks a whole text, replacing private units and blanking page
 * references.
 */
#include "entryfixes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace resultpage {

namespace {

struct SectionPatch {
    char16_t character;
    size_t j;
};
// Entries forced into WordsSection, so that their text is written as words.
constexpr SectionPatch WordsSectionPatches[] = {{u'挺', 1}, {u'曲', 2}, {u'曲', 3}};
constexpr SectionPatch NoHeader[] = {{u'坐', 1}, {u'起', 3}};

struct PinyinPatch {
    char16_t character;
    size_t j;
    std::u16string_view displayPinyin;
    std::u16string_view soundName;
};
// Each row replaces both the display pinyin and the sound name; 坊, 抹 and 钥 each have rows for two
// different entries.
constexpr PinyinPatch PinyinPatches[] = {
    {u'差', 4, u"chā", u"cha1"},   {u'约', 2, u"yuē", u"yue1"},    {u'杆', 2, u"gān", u"gan1"},
    {u'坊', 2, u"fāng", u"fang1"}, {u'坊', 3, u"fáng", u"fang2"},  {u'切', 2, u"qiè", u"qie4"},
    {u'场', 2, u"chǎng", u"chang3"}, {u'政', 0, u"zhèng", u"zheng4"}, {u'缝', 2, u"féng", u"feng2"},
    {u'抹', 1, u"mò", u"mo4"},     {u'抹', 2, u"mā", u"ma1"},      {u'削', 0, u"xiāo", u"xiao1"},
    {u'钥', 0, u"yuè", u"yue4"},   {u'钥', 1, u"yào", u"yao4"},    {u'答', 3, u"dā", u"da1"},
};

template <typename Patch, size_t N>
const Patch* findPatch(const Patch (&table)[N], char16_t character, size_t j)
{
    const Patch* found = std::find_if(table, table + N, [&](const Patch& p) { return p.character == character && p.j == j; });
    return found == table + N ? nullptr : found;
}

// The toned vowels by tone 1 to 4.
struct TonedVowel {
    char16_t plain;
    char16_t tones[4];
};
constexpr TonedVowel TonedVowels[] = {
    {u'a', {u'ā', u'á', u'ǎ', u'à'}},
    {u'e', {u'ē', u'é', u'ě', u'è'}},
    {u'i', {u'ī', u'í', u'ǐ', u'ì'}},
    {u'o', {u'ō', u'ó', u'ǒ', u'ò'}},
};

// The plain vowel and tone digit of a toned vowel; nullopt for any other unit.
std::optional<std::pair<char16_t, char16_t>> tonedVowel(char16_t unit)
{
    // Tone digits start at '1': 'ǎ' at tones[2] gives the pair ('a', '3'). u and ü are not in the
    // table, so they give nullopt.
    for (const TonedVowel& vowel : TonedVowels)
        for (int tone = 0; tone < 4; ++tone)
            if (vowel.tones[tone] == unit) return std::pair{vowel.plain, static_cast<char16_t>(u'1' + tone)};
    return std::nullopt;
}

constexpr char16_t ScriptG = 0x0261;  // ɡ
constexpr char16_t UWithDiaeresis = 0x00FC;  // ü

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The end of a page reference that opens at start: the closing bracket's position.
std::optional<size_t> pageReferenceEnd(std::span<const char16_t> text, size_t start)
{
    // Accepts an opening bracket of either width, one or more digits, 页 and a closing bracket of
    // either width: for （12页） at start 0, k stops at 3 on 页 and 4 is returned.
    if (text[start] != u'（' && text[start] != u'(') return std::nullopt;
    size_t k = start + 1;
    while (k < text.size() && isDigit(text[k])) ++k;
    if (k == start + 1 || k >= text.size() || text[k] != u'页') return std::nullopt;
    ++k;
    if (k >= text.size() || (text[k] != u'）' && text[k] != u')')) return std::nullopt;
    return k;
}

}  // namespace

void patchSectionType(char16_t character, size_t j, Entry& entry)
{
    if (findPatch(WordsSectionPatches, character, j)) entry.setSectionType(WordsSection);
}

bool headerSuppressed(char16_t character, size_t j) { return findPatch(NoHeader, character, j) != nullptr; }

void patchPinyin(char16_t character, size_t j, Entry& entry)
{
    if (const PinyinPatch* patch = findPatch(PinyinPatches, character, j)) {
        setFieldText(entry.displayPinyinField(), patch->displayPinyin);
        setFieldText(entry.soundNameField(), patch->soundName);
    }
}

void pinyinPass(std::span<char16_t, PinyinUnits> p, std::span<char16_t, SoundNameUnits> s)
{
    // Taken once before the loop: every replacement below is a non-NUL unit, so the pinyin keeps
    // its length.
    const size_t length = fieldText(p).size();
    for (size_t k = 0; k < length; ++k) {
        // Fullwidth a to z: 0xFF41 & 0xFF is 0x41, and adding 0x20 gives 0x61, 'a'.
        if (p[k] >= 0xFF41 && p[k] <= 0xFF5A) p[k] = static_cast<char16_t>((p[k] & 0xFF) + 0x20);
        if (p[k] == 0xE008 || p[k] == 0xE009) p[k] = u' ';
        if (k == 1 && p[1] == UWithDiaeresis) {
            p[1] = u'u';
            // lüè: the sound is named lue4. Only behind ü: an e after any other letter (shēng)
            // names no sound of this shape.
            if (auto vowel = tonedVowel(p[2]); vowel && vowel->first == u'e')
                setFieldText(s, std::u16string{p[0], u'u', u'e', vowel->second});
        }
        // A script g always names the sound, but a plain g does so only while the sound name is
        // empty. Either needs to sit at unit 3 to 5 with a toned vowel two units back: in "chǎng",
        // k = 4 takes "ch", 'a', "ng" and '3' to give chang3. That is at most 3 + 1 + 2 + 1 = 7
        // units, the field's limit.
        const bool soundFromG = (p[k] == ScriptG || (p[k] == u'g' && s[0] == 0)) && k >= 3 && k <= 5;
        if (soundFromG) {
            if (auto vowel = tonedVowel(p[k - 2])) {
                std::u16string name(p.data(), k - 2);
                name += vowel->first;
                name += u"ng";
                name += vowel->second;
                setFieldText(s, name);
            }
        }
        // Converted only after the test above, which must still see the script g.
        if (p[k] == ScriptG) p[k] = u'g';
    }
}

void cleanText(std::span<char16_t> text)
{
    for (size_t k = 0; k < text.size(); ++k) {
        // The sum passes 0xFFFF and the cast drops the carry: 0xE593 + 0x3ECD = 0x12460 becomes
        // 0x2460, so the range maps onto 0x2460 to 0x246E.
        if (text[k] >= 0xE593 && text[k] <= 0xE5A1) {
            if (text[k] == 0xE594 && text[0] == u' ') text[0] = u'①';
            text[k] = static_cast<char16_t>(text[k] + 0x3ECD);
        }
        // The whole reference, brackets included, becomes blanks in place, and k jumps to its
        // closing bracket, so the checks below see that blank.
        if (std::optional<size_t> end = pageReferenceEnd(text, k)) {
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(k), text.begin() + static_cast<std::ptrdiff_t>(*end) + 1,
                      u' ');
            k = *end;
        }
        if (text[k] >= 0xE000 && text[k] <= 0xE00F) text[k] = u' ';
        if (text[k] == u'〓') text[k] = u' ';
    }
}

}  // namespace resultpage
