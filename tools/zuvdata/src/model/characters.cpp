/*
 * Turns Unihan records and CC-CEDICT word usage into the Character table: strokes, radical, a
 * guessed structure code, one or two readings, character-set bits and a frequency score.
 * buildCharacters counts how many entries use each character, fills one Character per Unihan
 * record, then calls assignShortCodes, which gives the most frequent GB2312 characters short
 * prefixes of their codes. moreFrequent is the one order used in those contests.
 */
#include "model/characters.h"

#include <platform/codepage.h>

#include <algorithm>
#include <set>

namespace zuvdata {

namespace {

bool has(const std::vector<char16_t>& list, char16_t unit)
{
    return std::find(list.begin(), list.end(), unit) != list.end();
}

std::optional<Syllable> ownReading(const UnihanCharacter& u, size_t index)
{
    // kMandarin readings come first; hanyuPinyin serves only index 0, and only when kMandarin is
    // empty.
    if (index < u.mandarin.size()) return parseMarkedSyllable(u.mandarin[index]);
    if (index == 0 && !u.hanyuPinyin.empty()) return parseMarkedSyllable(u.hanyuPinyin.front());
    return std::nullopt;
}

}  // namespace

std::string gbkCharacter(char16_t unit)
{
    bool usedDefault = false;
    // A character counts as GBK only when the conversion needed no default character and gave
    // exactly two bytes; anything else answers an empty string.
    std::string bytes = platform::fromUtf16(std::u16string(1, unit), platform::CodePageGbk, &usedDefault);
    return !usedDefault && bytes.size() == 2 ? bytes : std::string();
}

uint32_t frequencyScore(int unihanFrequencyClass, uint32_t entriesUsingIt)
{
    // Class 1 gives 5 and class 5 gives 1, any other class 0; the word count is capped at 9999 so
    // it never reaches the next class. Class 2 with 12000 entries gives 4 * 10000 + 9999 = 49999.
    uint32_t cls = unihanFrequencyClass >= 1 && unihanFrequencyClass <= 5 ? static_cast<uint32_t>(6 - unihanFrequencyClass) : 0;
    return cls * 10000 + std::min<uint32_t>(entriesUsingIt, 9999);
}

bool moreFrequent(const Character& a, const Character& b)
{
    // Equal scores fall to the lower code unit, so the order is total and the same on every run.
    if (a.frequency != b.frequency) return a.frequency > b.frequency;
    return a.unit < b.unit;
}

uint8_t guessStructure(int radical, int residualStrokes, int totalStrokes)
{
    // The character is its radical, or a few strokes on one of the six stroke radicals.
    if (residualStrokes <= 0 || totalStrokes <= 4 || radical <= 6) return 0x11;
    // Radical 85 with 8 residual strokes and 11 in all passes the test above and, matching no
    // case, gets 0x21.
    switch (radical) {
    case 31: return 0x41;                          // 囗 encloses
    case 13: case 169: return 0x45;                // 冂 門: open at the bottom
    case 17: return 0x44;                          // 凵: open at the top
    case 20: return 0x47;                          // 勹: open at the lower left
    case 22: case 23: return 0x43;                 // 匚 匸: open on the right
    case 27: case 44: case 53: case 104: return 0x49;  // 厂 尸 广 疒: open at the lower right
    case 54: case 162: return 0x48;                // 廴 辶: open at the upper right
    case 8: case 14: case 40: case 116: case 118: case 122: case 140: case 173:
        return 0x31;                               // 亠 冖 宀 穴 竹 罒 艹 雨 on top
    default: return 0x21;                          // side by side, the commonest build
    }
}

Characters buildCharacters(const Unihan& unihan, const std::vector<CedictEntry>& words)
{
    std::map<char16_t, uint32_t> simplifiedUse, traditionalUse;
    for (const CedictEntry& e : words) {
        // The set counts a character once per entry however often it appears in the word, so the
        // totals are numbers of entries.
        for (char16_t u : std::set<char16_t>(e.simplified.begin(), e.simplified.end())) ++simplifiedUse[u];
        for (char16_t u : std::set<char16_t>(e.traditional.begin(), e.traditional.end())) ++traditionalUse[u];
    }

    Characters characters;
    for (const auto& [unit, u] : unihan.characters) {
        Character c;
        c.unit = unit;
        // totalStrokes is read without a check, so each record must have one; clamping keeps it
        // within uint8_t, 0 to 255.
        c.strokes = static_cast<uint8_t>(std::clamp(*u.totalStrokes, 0, 255));
        c.radical = u.radical;
        c.simplifiedRadical = u.simplifiedRadical;
        c.residualStrokes = u.residualStrokes;
        c.structure = guessStructure(u.radical, u.residualStrokes, c.strokes);
        c.reading = ownReading(u, 0);
        // An alternate reading is kept only when kMandarin has a second reading that parses and
        // differs from the first.
        if (c.reading && u.mandarin.size() > 1) {
            auto second = ownReading(u, 1);
            if (second && *second != *c.reading) c.alternateReading = second;
        }
        c.codes = u.fourCorner;
        c.inGb2312 = u.inGb2312;
        c.inBig5 = u.inBig5;
        // Traditional-only means variants are listed and none of them is the character itself;
        // simplifiedOnly below follows the same rule with the traditional variants.
        c.traditionalOnly = !u.simplifiedVariants.empty() && !has(u.simplifiedVariants, unit);
        for (char16_t t : u.traditionalVariants)
            if (t != unit) c.traditionalForms.push_back(t);
        bool simplifiedOnly = !u.traditionalVariants.empty() && !has(u.traditionalVariants, unit);

        // GB2312 takes the place of the GBK bit; a traditional-only character never gets
        // SetGbkOther; SetOther is set only when no other set bit applies, and SimplifiedOnly is
        // added on top.
        if (c.inGb2312) c.setBits |= SetGb2312;
        else if (!c.traditionalOnly && !gbkCharacter(unit).empty()) c.setBits |= SetGbkOther;
        if (c.inBig5) c.setBits |= SetBig5;
        if (!c.setBits) c.setBits = SetOther;
        if (simplifiedOnly) c.setBits |= SimplifiedOnly;

        c.definition = u.definition;
        // wordCount counts simplified-form uses; traditionalFrequency uses the same Unihan class
        // with traditional-form uses.
        c.wordCount = simplifiedUse.count(unit) ? simplifiedUse[unit] : 0;
        c.frequency = frequencyScore(u.frequency, c.wordCount);
        c.traditionalFrequency = frequencyScore(u.frequency, traditionalUse.count(unit) ? traditionalUse[unit] : 0);
        characters.emplace(unit, std::move(c));
    }
    assignShortCodes(characters);
    return characters;
}

void assignShortCodes(Characters& characters)
{
    // For each prefix of length 1 to 3 shorter than the whole code, the most frequent GB2312
    // character holding it wins: code "4021" offers "4", "40" and "402".
    std::map<std::string, const Character*> best;
    for (const auto& [unit, c] : characters) {
        if (!(c.setBits & SetGb2312)) continue;
        for (const std::string& code : c.codes)
            for (size_t n = 1; n <= 3 && n < code.size(); ++n) {
                const Character*& holder = best[code.substr(0, n)];
                if (!holder || moreFrequent(c, *holder)) holder = &c;
            }
    }
    std::map<char16_t, std::vector<std::string>> won;
    for (const auto& [prefix, c] : best) won[c->unit].push_back(prefix);
    for (auto& [unit, prefixes] : won) {
        // every caller's code list holds MaxCodeSlots codes: the shortest prefixes come first
        Character& c = characters[unit];
        // The stable sort keeps map order within a length, so the alphabetically first prefixes of
        // a length survive the cut. With k codes already held, at most MaxCodesPerCharacter - k
        // prefixes remain, none when k reaches it; they are then sorted alphabetically.
        std::stable_sort(prefixes.begin(), prefixes.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        prefixes.resize(std::min(prefixes.size(), MaxCodesPerCharacter - std::min(MaxCodesPerCharacter, c.codes.size())));
        std::sort(prefixes.begin(), prefixes.end());
        c.shortCodes = prefixes;
    }
}

}  // namespace zuvdata
