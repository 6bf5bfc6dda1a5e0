// The code-book files through the code-book writers.
#include <codebook/codebook_writers.h>
#include <platform/codepage.h>

#include <stdexcept>

#include "output/data_set.h"

namespace zuvdata {

namespace {

namespace cb = codebook;

// The lookup searches this many word readings; the table never holds fewer.
constexpr size_t WordReadingSearchRecords = 145463;

// Empty when any unit of the text has no GBK form, detected by the converter's substitution flag.
std::string gbkText(std::u16string_view text)
{
    bool usedDefault = false;
    std::string bytes = platform::fromUtf16(text, platform::CodePageGbk, &usedDefault);
    return usedDefault ? std::string() : bytes;
}

PinyinParts partsOf(const std::optional<Syllable>& s)
{
    // No reading, or one that does not split into code-book parts, gives initial and final 0.
    if (!s) return {};
    return splitSyllable(*s).value_or(PinyinParts{});
}

// The record's codes: full codes, then short codes; a record with short codes says by its
// validity mask that they serve simplified use only (full codes serve both).
void putCodes(cb::ZiRecord& record, const Character& c, bool withShortCodes)
{
    for (const std::string& code : c.codes) record.codes.push_back(cb::bookCode(code));
    if (!withShortCodes || c.shortCodes.empty()) return;
    uint32_t mask = 0;
    // Each full code sets both bits of its pair. Each short code sets only the low bit, for
    // simplified use. Example: two full codes and one short code give 0b0011 | 0b1100 | 0b10000 =
    // 31.
    for (size_t i = 0; i < c.codes.size(); ++i) mask |= 3u << (2 * i);
    for (const std::string& s : c.shortCodes) {
        // Sixteen codes of two bits fill the 32-bit mask. validMask is left untouched when there
        // are no short codes.
        if (record.codes.size() >= 16) throw std::logic_error("more codes than a validity mask covers");
        mask |= 1u << (2 * record.codes.size());
        // A short code is stored with "J" appended, the same suffix slotText adds for the override
        // text.
        record.codes.push_back(cb::bookCode(s + "J"));
    }
    record.validMask = mask;
}

cb::ZiRecord recordOf(const Character& c, const std::optional<Syllable>& reading)
{
    // Codes and flags are left for the caller to fill.
    cb::ZiRecord r;
    r.hanzi = c.unit;
    r.strokes = c.strokes;
    r.structure = c.structure;
    PinyinParts p = partsOf(reading);
    r.pyInitial = p.initial;
    r.pyFinal = p.final;
    return r;
}

std::string slotText(const std::string& code)
{
    // Examples: "12" becomes "12J ", "123" becomes "123J", and a four-digit "1234" stays as it is.
    std::string text = code.size() < 4 ? code + "J" : code;
    text.resize(4, ' ');
    return text;
}

}  // namespace

Files codeBookFiles(const Model& model)
{
    cb::CodeBook book;
    book.edition = 936;

    std::u16string simplifiedSet;
    // Each character gives one record, or two when it has an alternate reading. Iteration follows
    // the map's unit order.
    for (const auto& [unit, c] : model.characters) {
        if (c.setBits & SetGb2312) simplifiedSet += unit;
        cb::ZiRecord first = recordOf(c, c.reading);
        first.flags = c.setBits;
        putCodes(first, c, true);
        if (!c.alternateReading) {
            book.characters.records.push_back(std::move(first));
            continue;
        }
        // Simplified use first (kept by a simplified corner query), traditional use behind it.
        first.flags |= cb::ZiFlagAlternate | SimplifiedRecordFirst | KeepForSimplified;
        cb::ZiRecord second = recordOf(c, c.alternateReading);
        // The traditional-use record carries only Big5 or Other as its set bit, and only the full
        // codes.
        second.flags = c.inBig5 ? SetBig5 : SetOther;
        putCodes(second, c, false);
        book.characters.records.push_back(std::move(first));
        book.characters.records.push_back(std::move(second));
        // Both uses answer the same codes.
        cb::ZiOverride o{unit, {}};
        for (const std::string& code : c.codes) o.codes.push_back(cb::overrideCode(code));
        for (const std::string& s : c.shortCodes) o.codes.push_back(cb::overrideCode(slotText(s)));
        // Characters without codes add no override.
        if (!o.codes.empty()) book.overrides.push_back(std::move(o));
    }
    book.simall.clear();
    // The GB 2312 characters, in unit order, as little-endian UTF-16 byte pairs.
    for (char16_t u : simplifiedSet) {
        book.simall.push_back(static_cast<uint8_t>(u));
        book.simall.push_back(static_cast<uint8_t>(u >> 8));
    }

    for (const CodedWord& w : model.words.coded) {
        cb::Word word{w.text, w.codes, std::nullopt};
        cb::SpecialReading special;
        // Bit i is set, and a pair appended in order, for each character whose spoken parts differ
        // from its own reading. Example: a three-character word whose second character alone
        // differs gets mask 0b010 and one pair.
        for (size_t i = 0; i < w.text.size(); ++i) {
            PinyinParts own = partsOf(model.characters.at(w.text[i]).reading);
            PinyinParts spoken = partsOf(w.syllables[i]);
            if (spoken == own) continue;
            special.readingMask |= 1u << i;
            special.pairs.push_back({spoken.initial, spoken.final});
        }
        if (special.readingMask) word.reading = special;
        book.words.push_back(std::move(word));
    }

    std::map<std::string, uint16_t> syllableNumbers;
    std::map<Syllable, std::string> gbkSyllables;
    // Each distinct syllable is converted to its tone-marked GBK text once.
    for (const ReadingWord& w : model.words.readings)
        for (const Syllable& s : w.syllables)
            if (!gbkSyllables.count(s)) gbkSyllables[s] = gbkText(markedSyllable(s));
    for (const auto& [s, text] : gbkSyllables)
        if (!text.empty() && text.size() <= 7) syllableNumbers.emplace(text, 0);
    for (const auto& [text, number] : syllableNumbers) book.syllables.push_back(text);
    uint16_t k = 0;
    // Numbers run from 1 in the byte order of the texts, so number k is book.syllables[k - 1].
    for (auto& [text, number] : syllableNumbers) number = ++k;
    for (const ReadingWord& w : model.words.readings) {
        cb::WordReading r{w.text, {}};
        for (const Syllable& s : w.syllables) {
            auto it = syllableNumbers.find(gbkSyllables[s]);
            // A word keeps its reading only when every syllable got a number; otherwise the size
            // check below drops it.
            if (it == syllableNumbers.end()) break;
            r.syllables.push_back(it->second);
        }
        if (r.syllables.size() == w.syllables.size()) book.wordReadings.push_back(std::move(r));
    }
    // The lookup's search range is fixed; words that sort behind every text fill it up.
    while (book.wordReadings.size() < WordReadingSearchRecords) book.wordReadings.push_back({u"\uFFFF", {}});

    for (const std::string& i : pinyinInitials()) book.initials.push_back(i);
    // The initials are written as plain ASCII. A final without a GBK form is written as empty
    // text.
    for (const std::u16string& f : tonedFinals()) book.finals.push_back(gbkText(f));
    return cb::writeCodeBook(book);
}

// Each sample is coded by its first word code, and a sample with a character that has no codes is
// skipped.
Files userDictionaryFiles(const Model& model)
{
    // A user's own words: terms of this program that a word list lacks.
    static const char16_t* const samples[] = {u"电子字典", u"四角号码", u"汉字输入", u"字形编码", u"查字"};
    std::vector<cb::ZdyLine> lines;
    for (const char16_t* sample : samples) {
        std::u16string word = sample;
        std::vector<std::vector<std::string>> codes;
        for (char16_t u : word) {
            auto c = model.characters.find(u);
            if (c == model.characters.end() || c->second.codes.empty()) break;
            codes.push_back(c->second.codes);
        }
        if (codes.size() != word.size()) continue;
        lines.push_back({wordCodes(codes).front(), cb::narrowWord(word, platform::CodePageGbk)});
    }
    return {{"drive_c/vaxi/ZUV2009_CHS/ZDYGBK.TXT", cb::writeUserDictionary(lines)}};
}

}  // namespace zuvdata
