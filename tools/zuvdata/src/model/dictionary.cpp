/*
 * Builds the result page's dictionary. buildDictionary takes the GB 2312 characters that have a
 * reading, orders them with moreFrequent and keeps the first DictionaryCharacters of them. For
 * each one, readingsOf gathers its distinct readings and their definitions from the one-unit
 * CC-CEDICT entries. Its coded words that begin with it are then ranked and cut to
 * MaxWordsPerCharacter. The words are pointers into words.coded, so that vector has to outlive the
 * dictionary and must not grow after it is built.
 */
#include "model/dictionary.h"

#include <platform/codepage.h>

#include <algorithm>
#include <map>

namespace zuvdata {

namespace {

uint32_t rarestCharacter(const CodedWord& w, const Characters& characters)
{
    uint32_t rarest = UINT32_MAX;
    for (char16_t u : w.text) rarest = std::min(rarest, characters.at(u).frequency);
    return rarest;
}

// Within a pass, entries keep their given order. A syllable that is seen again only merges its
// definitions, skipping duplicates. Entries whose pinyin does not parse or split into code-book
// parts are ignored.
std::vector<DictionaryReading> readingsOf(const Character& c, const std::vector<const CedictEntry*>& entries)
{
    std::vector<DictionaryReading> readings;
    // proper names' readings (capitalised) after the common ones
    for (bool properNames : {false, true})
        for (const CedictEntry* e : entries) {
            bool capitalised = !e->pinyin.empty() && e->pinyin[0] >= 'A' && e->pinyin[0] <= 'Z';
            if (capitalised != properNames) continue;
            auto s = parseNumberedSyllable(e->pinyin);
            if (!s || !splitSyllable(*s)) continue;
            auto it = std::find_if(readings.begin(), readings.end(), [&](const auto& r) { return r.syllable == *s; });
            if (it == readings.end()) {
                // Once four readings exist, a new syllable is dropped, but later entries still add
                // definitions to readings already held.
                if (readings.size() == MaxReadingsPerCharacter) continue;
                readings.push_back({*s, {}});
                it = readings.end() - 1;
            }
            for (const std::string& d : e->definitions)
                if (std::find(it->definitions.begin(), it->definitions.end(), d) == it->definitions.end())
                    it->definitions.push_back(d);
        }
    // When no entry gives a usable reading, the character's own Unihan reading stands alone, with
    // the Unihan definition as its one definition.
    if (readings.empty() && c.reading) readings.push_back({*c.reading, {c.definition}});
    return readings;
}

}  // namespace

// Example with limit 10 and "big", "large", "huge": "big" (3 units), then "big; large" (10, not
// over), then 16 units is over, so the result is "big; large".
std::u16string joinDefinitions(const std::vector<std::string>& definitions, size_t limit)
{
    std::u16string text;
    for (const std::string& d : definitions) {
        std::u16string part = platform::utf8ToUtf16(d);
        // A definition that converts to nothing adds no separator.
        if (part.empty()) continue;
        std::u16string next = text.empty() ? part : text + u"; " + part;
        if (next.size() > limit) {
            // Only a first definition that is too long is truncated. A later one that does not fit
            // is dropped whole.
            if (text.empty()) text = part.substr(0, limit);
            break;
        }
        text = std::move(next);
    }
    return text;
}

std::vector<DictionaryCharacter> buildDictionary(const Characters& characters, const Words& words,
                                                 const std::vector<CedictEntry>& entries)
{
    std::vector<const Character*> candidates;
    for (const auto& [unit, c] : characters)
        if ((c.setBits & SetGb2312) && c.reading) candidates.push_back(&c);
    // moreFrequent breaks score ties by the lower unit, so the cut at DictionaryCharacters is
    // deterministic.
    std::sort(candidates.begin(), candidates.end(), [](auto* a, auto* b) { return moreFrequent(*a, *b); });
    if (candidates.size() > DictionaryCharacters) candidates.resize(DictionaryCharacters);

    // Only entries whose simplified form is a single unit describe a character. The operator[]
    // below gives an empty list for characters without one.
    std::map<char16_t, std::vector<const CedictEntry*>> characterEntries;
    for (const CedictEntry& e : entries)
        if (e.simplified.size() == 1) characterEntries[e.simplified[0]].push_back(&e);
    std::map<char16_t, std::vector<const CodedWord*>> wordsByFirst;
    for (const CodedWord& w : words.coded)
        if (w.text.size() <= MaxWordsSectionWordLength) wordsByFirst[w.text[0]].push_back(&w);

    std::vector<DictionaryCharacter> dictionary;
    for (const Character* c : candidates) {
        DictionaryCharacter d;
        d.unit = c->unit;
        d.readings = readingsOf(*c, characterEntries[c->unit]);
        // A copy, so each character's sort and cut leave the shared lists untouched.
        std::vector<const CodedWord*> ws = wordsByFirst[c->unit];
        // Ranking: more containing entries first, then the word whose rarest character is more
        // frequent, then the shorter word. stable_sort keeps the text order of words.coded for
        // full ties.
        std::stable_sort(ws.begin(), ws.end(), [&](const CodedWord* a, const CodedWord* b) {
            if (a->containedIn != b->containedIn) return a->containedIn > b->containedIn;
            uint32_t ra = rarestCharacter(*a, characters), rb = rarestCharacter(*b, characters);
            if (ra != rb) return ra > rb;
            return a->text.size() < b->text.size();
        });
        if (ws.size() > MaxWordsPerCharacter) ws.resize(MaxWordsPerCharacter);
        d.words = std::move(ws);
        dictionary.push_back(std::move(d));
    }
    return dictionary;
}

}  // namespace zuvdata
