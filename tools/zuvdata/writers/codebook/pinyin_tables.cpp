// ncipy.txt (word readings), npy.txt (syllables) and map.txt (initials and finals).
#include <algorithm>

#include "byte_writer.h"

namespace zuvdata::codebook {

using namespace detail;

namespace {

constexpr size_t MaxWordUnits = 8;
constexpr size_t MaxSyllables = 8;
constexpr size_t SyllableSlot = 8;
constexpr size_t InitialLines = 23;

}  // namespace

// Sorting pointers with a stable sort keeps equal words in their input order. Each record is a
// count of at most 8 syllables, 9 unit slots and 8 syllable slots: 2 + 18 + 16 = 36 bytes,
// WordReadingRecordSize.
Bytes writeWordPinyinTable(const std::vector<WordReading>& readings)
{
    std::vector<const WordReading*> sorted;
    sorted.reserve(readings.size());
    for (const WordReading& r : readings) sorted.push_back(&r);
    // std::u16string compares its units as unsigned 16-bit values, a prefix first.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WordReading* a, const WordReading* b) { return a->word < b->word; });

    Bytes out;
    out.reserve(sorted.size() * WordReadingRecordSize);
    for (const WordReading* r : sorted) {
        const size_t syllables = std::min(r->syllables.size(), MaxSyllables);
        put16(out, static_cast<uint16_t>(syllables));
        // The loop runs nine times but writes units only below 8, so the ninth slot is zero for
        // every word.
        for (size_t i = 0; i <= MaxWordUnits; ++i) put16(out, i < r->word.size() && i < MaxWordUnits ? r->word[i] : 0);
        for (size_t i = 0; i < MaxSyllables; ++i) put16(out, i < syllables ? r->syllables[i] : 0);
    }
    return out;
}

// Each syllable gets an 8-byte slot and at most 7 bytes are copied, so at least one zero ends each
// slot. "zhuang4" fills exactly 7.
Bytes writeSyllableTable(const std::vector<std::string>& gbkSyllables)
{
    Bytes out(gbkSyllables.size() * SyllableSlot, 0);
    for (size_t k = 0; k < gbkSyllables.size(); ++k) {
        const std::string& s = gbkSyllables[k];
        std::copy_n(s.begin(), std::min(s.size(), SyllableSlot - 1), out.begin() + k * SyllableSlot);
    }
    return out;
}

Bytes writePinyinMap(const std::vector<std::string>& gbkInitials, const std::vector<std::string>& gbkFinals)
{
    Bytes out;
    // At least 23 lines are written, missing initials as bare LF. More than 23 initials are all
    // written, which moves the finals further down.
    for (size_t i = 0; i < std::max(InitialLines, gbkInitials.size()); ++i) {
        if (i < gbkInitials.size()) putText(out, gbkInitials[i]);
        put8(out, '\n');
    }
    for (const std::string& f : gbkFinals) {
        putText(out, f);
        put8(out, '\n');
    }
    return out;
}

Bytes writeEdition(uint32_t codePage)
{
    Bytes out;
    // 936 becomes A8 03 00 00.
    put32(out, codePage);
    return out;
}

}  // namespace zuvdata::codebook
