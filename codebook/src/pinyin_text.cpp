// The pinyin of a text as GBK, appended behind the caller's content: a word of the word-pinyin
// table gets its syllables; any other text is spelled per character, with the readings that the
// word found by FindSrmFromCi carries of its own.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include <kodrin.h>

#include "bytes.h"
#include "hz_index.h"
#include "pinyin.h"
#include "tables.h"
#include "zi_record.h"

using namespace kodrin;

namespace {

// ncipy.txt: {syllableCount, word[9], syllables[8]} in 36 bytes; the search covers this many
// records at most, and never more than the file holds.
constexpr size_t WordReadingSize = 36;
constexpr size_t WordReadingSearchRange = 145463;
constexpr size_t WordUnits = 9;
constexpr size_t MaxSyllables = 8;
// npy.txt: syllable k at (k - 1) * 8, at most 7 bytes of text.
constexpr size_t SyllableSlot = 8;
// vaxiCPY.mpy: readingMask at byte 4, the pairs from byte 10.
constexpr size_t ReadingMaskField = 4;
constexpr size_t ReadingPairs = 10;
constexpr unsigned MaskPositions = 32;

// Appends to a NUL-terminated byte string.
struct Output {
    char* end;
    char* start;
    void put(const char* text, size_t n)
    {
        std::memcpy(end, text, n);
        end += n;
        *end = '\0';
    }
    void put(const char* text) { put(text, std::strlen(text)); }
};

size_t unitLength(const char16_t* text)
{
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Unsigned 16-bit unit order, the first unit first.
int compareWord(const char16_t* text, size_t length, const uint8_t* record)
{
    const uint8_t* word = record + 2;
    char16_t units[WordUnits];
    size_t wordLength = 0;
    for (; wordLength < WordUnits; ++wordLength) {
        units[wordLength] = load16(word + 2 * wordLength);
        if (!units[wordLength]) break;
    }
    const char16_t first = length ? text[0] : 0;
    const char16_t wordFirst = wordLength ? units[0] : 0;
    if (first != wordFirst) return first < wordFirst ? -1 : 1;
    const size_t common = std::min(length, wordLength);
    for (size_t i = 0; i < common; ++i)
        if (text[i] != units[i]) return text[i] < units[i] ? -1 : 1;
    return length == wordLength ? 0 : (length < wordLength ? -1 : 1);
}

const uint8_t* findWordReading(const char16_t* text, size_t length)
{
    size_t lo = 0, hi = std::min(WordPinyinTable.size() / WordReadingSize, WordReadingSearchRange);
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const uint8_t* record = WordPinyinTable.data() + mid * WordReadingSize;
        const int order = compareWord(text, length, record);
        if (order == 0) return record;
        if (order > 0) lo = mid + 1;
        else hi = mid;
    }
    return nullptr;
}

void putSyllable(Output& out, uint16_t number)
{
    if (number == 0 || static_cast<size_t>(number) * SyllableSlot > SyllableTable.size()) return;
    const char* text = reinterpret_cast<const char*>(SyllableTable.data()) + (number - 1) * SyllableSlot;
    out.put(text, strnlen(text, SyllableSlot - 1));
}

// A word of the table: its syllables, each followed by a blank. 行为 gets its é built in.
void putWordReading(Output& out, const char16_t* text, size_t length, const uint8_t* record)
{
    const size_t count = std::min<size_t>(load16(record), MaxSyllables);
    const uint8_t* syllables = record + 2 + 2 * WordUnits;
    const bool xingwei = length >= 2 && text[0] == u'行' && text[1] == u'为';
    for (size_t s = 0; s < count; ++s) {
        putSyllable(out, load16(syllables + 2 * s));
        if (s == 1 && xingwei && out.end - out.start >= 3) {
            out.end[-3] = static_cast<char>(0xA8);
            out.end[-2] = static_cast<char>(0xA6);
        }
        out.put(" ");
    }
}

void putInitialAndFinal(Output& out, unsigned initial, unsigned final)
{
    if (initial < InitialCount) out.put(PYInitials[initial]);
    if (final < FinalCount) out.put(PYFinals[final]);
}

// The reading of the record that the slot index names, whatever its character.
void putOwnReading(Output& out, char16_t unit)
{
    if (const uint8_t* rec = ziRecordAtSlot(HzIndex(unit))) putInitialAndFinal(out, ziPyInitial(rec), ziPyFinal(rec));
}

// The word's own readings from vaxiCPY.mpy, when the text carries a nonzero offset behind its NUL.
struct SpecialReadings {
    std::span<const uint8_t> book;
    size_t record = 0;
    uint32_t mask = 0;
};

std::optional<SpecialReadings> specialReadings(const char16_t* text, size_t length)
{
    if (length <= 1) return std::nullopt;
    const uint32_t offset = load32(reinterpret_cast<const uint8_t*>(text + length + 1));
    const FileBytes book = CiPinyinBook;
    if (offset == 0 || static_cast<uint64_t>(offset) + ReadingPairs > book.size()) return std::nullopt;
    return SpecialReadings{book, offset, load32(book.data() + offset + ReadingMaskField)};
}

}  // namespace

uint8_t PYCode(const char16_t* text, char* out)
{
    Output output{out + std::strlen(out), out};
    const size_t length = unitLength(text);
    if (const uint8_t* record = findWordReading(text, length)) {
        putWordReading(output, text, length, record);
        return 1;
    }

    const std::optional<SpecialReadings> special = specialReadings(text, length);
    size_t pair = 0;
    for (size_t i = 0; i < length; ++i) {
        const bool character = HzIndex(text[i]) != NoHzIndex;
        if (special && i < MaskPositions && (special->mask >> i) & 1) {
            if (!character) {
                output.put("  ");
            } else {
                const size_t at = special->record + ReadingPairs + 2 * pair;
                if (at + 2 <= special->book.size()) putInitialAndFinal(output, special->book[at], special->book[at + 1]);
                else putOwnReading(output, text[i]);
                output.put(" ");
            }
            ++pair;
            continue;
        }
        if (!character) {
            output.put("  ");
            continue;
        }
        putOwnReading(output, text[i]);
        output.put(" ");
    }
    return 1;
}
