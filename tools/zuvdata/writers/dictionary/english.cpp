// english.dat, engHZ.idx, engCI.idx: the English definitions of characters and words.
#include <algorithm>
#include <stdexcept>

#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

namespace {

// Returns the byte offset where the text starts, then appends its units and a closing U+0000.
uint32_t putText(Bytes& data, std::u16string_view text)
{
    if (data.size() > 0xFFFFFFFFu) throw std::invalid_argument("english.dat too large");
    auto at = static_cast<uint32_t>(data.size());
    detail::putUnits(data, text);
    detail::put16(data, 0);
    return at;
}

// Comparing u16string values orders headwords by unsigned 16-bit units. The stable sort keeps
// duplicate headwords in input order.
std::vector<const EnglishEntry*> sortedByHeadword(const std::vector<EnglishEntry>& entries)
{
    std::vector<const EnglishEntry*> sorted;
    for (const EnglishEntry& e : entries) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EnglishEntry* a, const EnglishEntry* b) { return a->headword < b->headword; });
    return sorted;
}

}  // namespace

// Because of the byte-order mark, the first offset is 2. Character definitions come first, then
// each word's headword and definition in turn. Example: a first definition of 3 units lies at 2,
// and the next text starts at 2 + 8 = 10.
EnglishFiles writeEnglish(const std::vector<EnglishEntry>& characters, const std::vector<EnglishEntry>& words)
{
    EnglishFiles files;
    files.data = {0xFF, 0xFE};
    for (const EnglishEntry* e : sortedByHeadword(characters)) {
        // Only exactly one unit is accepted, so an empty headword is refused too.
        if (e->headword.size() != 1) throw std::invalid_argument("a character headword of more than one unit");
        uint32_t at = putText(files.data, e->definition);
        detail::put16(files.characterIndex, e->headword[0]);
        detail::put16(files.characterIndex, 0);
        detail::put32(files.characterIndex, at);
    }
    for (const EnglishEntry* e : sortedByHeadword(words)) {
        uint32_t word = putText(files.data, e->headword);
        uint32_t definition = putText(files.data, e->definition);
        detail::put32(files.wordIndex, word);
        detail::put32(files.wordIndex, definition);
    }
    return files;
}

}  // namespace zuvdata::dictionary
