// vaxiCi.ntw (the word book), ciidx.dat / cisrm.dat (word codes) and vaxiCPY.mpy (readings).
#include <algorithm>

#include "byte_writer.h"

namespace zuvdata::codebook {

using namespace detail;

namespace {

// No record lies at offset 0 of vaxiCPY.mpy: the offset 0 means "no special readings".
constexpr uint32_t PinyinBookLead = 4;

// Digits map to their own value and 'J' maps to 0xE. Every other character becomes 0xF, the same
// nibble that pads a short code.
uint32_t nibbleOf(char c)
{
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c == 'J') return 0xE;
    return 0xF;
}

// Bits 0..7 the word length, digit i (0..5) in bits 28 - 4i .. 31 - 4i.
uint32_t wordHead(size_t length, std::string_view code)
{
    uint32_t head = static_cast<uint32_t>(length & 0xFF);
    // Code characters past the sixth are ignored, and a length above 255 keeps only its low 8
    // bits. Example: length 2 and code "12" give 0x10000000 | 0x02000000 | 0x00FFFF00 | 2 =
    // 0x12FFFF02.
    for (size_t i = 0; i < 6; ++i) head |= (i < code.size() ? nibbleOf(code[i]) : 0xF) << (28 - 4 * i);
    return head;
}

}  // namespace

// Words that share a first unit form one bucket. The stable sort keeps the input order inside a
// bucket, so one word's several codes stay in order. Each cisrm record is a 4-byte head followed
// by the word's units.
CiCodeFiles writeCiCodes(const std::vector<WordCode>& codes)
{
    std::vector<const WordCode*> sorted;
    sorted.reserve(codes.size());
    for (const WordCode& c : codes)
        if (!c.word.empty()) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WordCode* a, const WordCode* b) { return a->word[0] < b->word[0]; });

    CiCodeFiles files;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const WordCode& c = *sorted[i];
        put32(files.cisrm, wordHead(c.word.size(), c.code));
        putUnits(files.cisrm, c.word);
        // A bucket ends where the next word's first unit differs. Its ciidx entry is that unit
        // plus the cisrm size at that point, so it holds the bucket's end offset, which is also
        // the next bucket's start.
        const bool lastOfBucket = i + 1 == sorted.size() || sorted[i + 1]->word[0] != c.word[0];
        if (lastOfBucket) {
            put16(files.ciidx, c.word[0]);
            put32(files.ciidx, static_cast<uint32_t>(files.cisrm.size()));
        }
    }
    return files;
}

// Buckets keep the input order of their entries. A word that is empty has no first unit and is
// dropped.
Bytes writeCiBook(const std::vector<CiEntry>& entries)
{
    std::vector<std::vector<const CiEntry*>> buckets(SlotCount);
    for (const CiEntry& e : entries)
        if (!e.word.empty()) buckets[hzSlot(e.word[0])].push_back(&e);

    Bytes out = bookHeaderAndIndex();
    const size_t areaStart = out.size();
    put32(out, 4);  // the empty bucket that every slot without words shares
    for (uint32_t s = 0; s < SlotCount; ++s) {
        if (buckets[s].empty()) continue;
        const size_t bucketStart = out.size();
        // The offset is relative to the record area, so the first non-empty bucket sits at 4, just
        // after the shared empty bucket.
        patch32(out, BookHeaderSize + 4 * s, static_cast<uint32_t>(bucketStart - areaStart));
        // This is a placeholder for the bucket's byte size, filled in at the patch below once all
        // its records are written. The size counts this 4-byte word itself.
        put32(out, 0);
        for (const CiEntry* e : buckets[s]) {
            // The record length is 8 header bytes plus two per unit. For example, a 2-unit word
            // gives 12, and a bucket holding only that word has size 16.
            put16(out, static_cast<uint16_t>(8 + 2 * e->word.size()));
            put8(out, static_cast<uint8_t>(e->word.size()));
            put8(out, 0);
            put32(out, e->pinyinOffset);
            putUnits(out, e->word);
        }
        patch32(out, bucketStart, static_cast<uint32_t>(out.size() - bucketStart));
    }
    return out;
}

// Four zero lead bytes come first, so the first record starts at 4 and offset 0 stays free to mean
// "none". Each record is 10 bytes plus 2 per pair. Example: a first reading with 3 pairs lies at 4
// and takes 16 bytes, so the next one starts at 20.
CiPinyinBook writeCiPinyinBook(const std::vector<SpecialReading>& readings)
{
    CiPinyinBook book;
    book.bytes.resize(PinyinBookLead, 0);
    for (const SpecialReading& r : readings) {
        book.offsets.push_back(static_cast<uint32_t>(book.bytes.size()));
        put32(book.bytes, 0);
        put32(book.bytes, r.readingMask);
        put16(book.bytes, static_cast<uint16_t>(r.pairs.size()));
        for (const PinyinPair& p : r.pairs) {
            put8(book.bytes, p.initial);
            put8(book.bytes, p.final);
        }
    }
    return book;
}

// The readings are collected in word order. The counter reading then takes their offsets in that
// same order, so the n-th word with a reading gets offsets[n]. A word without a reading gets 0.
// Each code of a word becomes its own WordCode.
WordBookFiles writeWordBook(const std::vector<Word>& words)
{
    std::vector<SpecialReading> readings;
    for (const Word& w : words)
        if (w.reading) readings.push_back(*w.reading);
    CiPinyinBook pinyinBook = writeCiPinyinBook(readings);

    std::vector<CiEntry> entries;
    std::vector<WordCode> codes;
    entries.reserve(words.size());
    size_t reading = 0;
    for (const Word& w : words) {
        entries.push_back({w.text, w.reading ? pinyinBook.offsets[reading++] : 0});
        for (const std::string& code : w.codes) codes.push_back({w.text, code});
    }
    CiCodeFiles codeFiles = writeCiCodes(codes);
    return {writeCiBook(entries), std::move(codeFiles.ciidx), std::move(codeFiles.cisrm),
            std::move(pinyinBook.bytes)};
}

}  // namespace zuvdata::codebook
