/*
 * Builds the word code book and the word-reading table from CC-CEDICT. buildWords first keeps one
 * entry per simplified text. It codes each word of two to six units whose characters all have full
 * codes, and stores one syllable per unit. Next it counts, for each coded word, how many entries
 * contain it as a shorter substring. Last it collects readings of Han-only texts of two to eight
 * units, taken from simplified texts and then traditional ones. Both vectors come out ordered by
 * text, because each is filled by iterating a std::map.
 */
#include "model/words.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace zuvdata {

namespace {

// Proper names' readings start with a capital. Empty pinyin counts as not lower-case.
bool lowerCaseReading(const CedictEntry& e) { return !e.pinyin.empty() && e.pinyin[0] >= 'a' && e.pinyin[0] <= 'z'; }

// Only single UTF-16 units from 0x3400 to 0x9FFF count; surrogate halves do not.
bool isHan(char16_t u) { return u >= 0x3400 && u <= 0x9FFF; }

// One entry per text: the first whose reading is not a proper name's, else the first.
std::map<std::u16string, const CedictEntry*> preferredEntries(const std::vector<CedictEntry>& entries, bool traditional)
{
    // Example: "Li3" followed by "li3" for the same text switches to the lower-case entry. A later
    // lower-case entry never replaces an earlier lower-case one.
    std::map<std::u16string, const CedictEntry*> chosen;
    for (const CedictEntry& e : entries) {
        const std::u16string& text = traditional ? e.traditional : e.simplified;
        auto [it, inserted] = chosen.emplace(text, &e);
        if (!inserted && !lowerCaseReading(*it->second) && lowerCaseReading(e)) it->second = &e;
    }
    return chosen;
}

}  // namespace

std::string wordCode(const std::vector<std::string>& characterCodes)
{
    // takes[n][i] is how many leading digits character i of an n-character word gives. Every
    // length from two to six sums to six digits.
    static const std::vector<std::vector<size_t>> takes{
        {}, {}, {3, 3}, {2, 2, 2}, {2, 2, 1, 1}, {1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1}};
    size_t n = characterCodes.size();
    if (n < MinCodedWordLength || n > MaxCodedWordLength) return {};
    std::string code;
    // Example with three characters "1234", "5678" and "9012": "12" + "56" + "90" gives "125690".
    // substr keeps a code that is shorter than its take.
    for (size_t i = 0; i < n; ++i) code += characterCodes[i].substr(0, takes[n][i]);
    return code;
}

std::vector<std::string> wordCodes(const std::vector<std::vector<std::string>>& characterCodes)
{
    std::vector<std::string> codes;
    // pick[i] is the index of character i's code in the current combination, stepped like an
    // odometer.
    std::vector<size_t> pick(characterCodes.size(), 0);
    // Any character without codes gives no combinations, hence an empty list.
    for (const auto& list : characterCodes)
        if (list.empty()) return codes;
    for (;;) {
        std::vector<std::string> combination;
        for (size_t i = 0; i < pick.size(); ++i) combination.push_back(characterCodes[i][pick[i]]);
        std::string code = wordCode(combination);
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
            if (codes.size() == MaxCodesPerWord) return codes;
        }
        size_t i = pick.size();  // the last character's codes turn fastest
        while (i > 0 && ++pick[i - 1] == characterCodes[i - 1].size()) pick[--i] = 0;
        if (i == 0) return codes;
    }
}

// Splits the pinyin on spaces and skips empty pieces from repeated spaces. The loop ends once at
// passes the end. Example: "ni3 hao3" against a two-unit text gives two syllables, while a piece
// such as "," fails and gives nullopt.
std::optional<std::vector<Syllable>> wordSyllables(const CedictEntry& entry, const std::u16string& text)
{
    std::vector<Syllable> syllables;
    size_t at = 0;
    while (at <= entry.pinyin.size()) {
        size_t end = entry.pinyin.find(' ', at);
        if (end == std::string::npos) end = entry.pinyin.size();
        if (end > at) {
            auto s = parseNumberedSyllable(std::string_view(entry.pinyin).substr(at, end - at));
            if (!s || !splitSyllable(*s)) return std::nullopt;
            syllables.push_back(*s);
        }
        at = end + 1;
    }
    if (syllables.size() != text.size()) return std::nullopt;
    return syllables;
}

Words buildWords(const std::vector<CedictEntry>& entries, const Characters& characters)
{
    Words words;
    for (const auto& [text, entry] : preferredEntries(entries, false)) {
        if (text.size() < MinCodedWordLength || text.size() > MaxCodedWordLength) continue;
        std::vector<std::vector<std::string>> codes;
        for (char16_t u : text) {
            auto c = characters.find(u);
            // The break leaves codes shorter than the text, which the next check uses to skip the
            // word.
            if (c == characters.end() || c->second.codes.empty()) break;
            codes.push_back(c->second.codes);
        }
        if (codes.size() != text.size()) continue;
        auto syllables = wordSyllables(*entry, text);
        if (!syllables) continue;
        words.coded.push_back({text, *syllables, entry->definitions, wordCodes(codes)});
    }

    // How useful a word is: how many other entries are built on it.
    std::unordered_map<std::u16string_view, CodedWord*> byText;
    for (CodedWord& w : words.coded) byText[w.text] = &w;
    std::vector<CodedWord*> parts;
    for (const CedictEntry& e : entries) {
        const std::u16string_view text = e.simplified;
        parts.clear();
        for (size_t at = 0; at < text.size(); ++at)
            for (size_t n = MinCodedWordLength; n <= MaxCodedWordLength && at + n <= text.size() && n < text.size(); ++n)
                if (auto it = byText.find(text.substr(at, n)); it != byText.end()) parts.push_back(it->second);
        // Sorting by pointer and removing repeats makes a word that occurs twice in one entry
        // count once.
        std::sort(parts.begin(), parts.end());
        parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
        for (CodedWord* w : parts) ++w->containedIn;
    }

    std::map<std::u16string, std::vector<Syllable>> readings;
    for (bool traditional : {false, true})
        for (const auto& [text, entry] : preferredEntries(entries, traditional)) {
            // The first text seen wins, so a simplified text takes precedence over the same
            // traditional text.
            if (text.size() < 2 || text.size() > MaxReadingWordLength || readings.count(text)) continue;
            if (!std::all_of(text.begin(), text.end(), isHan)) continue;
            if (auto syllables = wordSyllables(*entry, text)) readings.emplace(text, *syllables);
        }
    for (auto& [text, syllables] : readings) words.readings.push_back({text, std::move(syllables)});
    return words;
}

}  // namespace zuvdata
