// The longest word at the start of a text and its codes: the word from the word book's bucket of
// the first character, its codes from one read of that character's cisrm.dat bucket, then the
// active user dictionary. The caller's text is ended behind the word, and the word's pinyin
// offset planted behind that end for PYCode.
#include <cstring>

#include <kodrin.h>

#include "bytes.h"
#include "code_slots.h"
#include "hz_index.h"
#include "tables.h"
#include "zdy_scan.h"

using namespace kodrin;

namespace {

// vaxiCi.ntw entry: {entryLength u16, wordLength u8, -, pinyinOffset u32, chars[wordLength]}.
constexpr size_t CiEntryHeader = 8;
// ciidx.dat record: {firstChar u16, end u32}.
constexpr size_t CiIdxRecord = 6;
constexpr size_t CiBucketBufSize = 70656;
uint8_t CiBucketBuf[CiBucketBufSize];

struct BookWord {
    int32_t length = 0;
    uint32_t pinyinOffset = 0;
};

bool wordBegins(const char16_t* text, const uint8_t* chars, size_t length)
{
    for (size_t k = 0; k < length; ++k)
        if (text[k] == 0 || text[k] != load16(chars + 2 * k)) return false;
    return true;
}

// The longest word of the first unit's bucket that begins the text; of several of one length the
// first in bucket order. A bucket or entry that does not lie in the book ends the walk.
BookWord longestBookWord(const char16_t* text)
{
    BookWord best;
    const FileBytes book = CiBook;
    if (book.empty()) return best;
    const uint32_t entry = load32(book.data() + CiBookLayout.indexOffset + 4 * static_cast<size_t>(HzIndex(text[0])));
    const uint64_t bucket = CiBookLayout.areaStart + static_cast<uint64_t>(entry);
    if (bucket + 4 > book.size()) return best;
    const uint32_t bucketSize = load32(book.data() + bucket);
    if (bucketSize < 4 || bucket + bucketSize > book.size()) return best;

    const size_t end = bucket + bucketSize;
    for (size_t at = bucket + 4; at + CiEntryHeader <= end;) {
        const uint8_t* e = book.data() + at;
        const size_t entryLength = load16(e);
        const size_t wordLength = e[2];
        if (entryLength < CiEntryHeader + 2 * wordLength || at + entryLength > end) break;
        if (wordLength > static_cast<size_t>(best.length) && wordBegins(text, e + CiEntryHeader, wordLength))
            best = {static_cast<int32_t>(wordLength), load32(e + 4)};
        at += entryLength;
    }
    return best;
}

// The bucket of cisrm.dat that ciidx.dat gives for a first character, read whole into
// CiBucketBuf; its size, or -1 when the character has none or it does not fit the buffer or file.
int64_t readCodeBucket(char16_t first)
{
    size_t lo = 0, hi = CiIdx.size() / CiIdxRecord;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const uint16_t at = load16(CiIdx.data() + CiIdxRecord * mid);
        if (at < first) lo = mid + 1;
        else if (at > first) hi = mid;
        else {
            const uint64_t begin = mid == 0 ? 0 : load32(CiIdx.data() + CiIdxRecord * (mid - 1) + 2);
            const uint64_t end = load32(CiIdx.data() + CiIdxRecord * mid + 2);
            if (end < begin || end - begin > CiBucketBufSize || !CiSrmFile) return -1;
            const int64_t size = static_cast<int64_t>(end - begin);
            return CiSrmFile->readAt(begin, CiBucketBuf, static_cast<size_t>(size)) == size ? size : -1;
        }
    }
    return -1;
}

// Every entry of the bucket whose word is the text's first `length` units adds its code.
void addBookCodes(const char16_t* text, int32_t length, CodeSlot* codes, int32_t* codeCount)
{
    const int64_t size = readCodeBucket(text[0]);
    for (int64_t at = 0; size > 0 && at + 4 <= size;) {
        const uint32_t head = load32(CiBucketBuf + at);
        const int64_t wordLength = head & 0xFF;
        if (at + 4 + 2 * wordLength > size) break;
        if (wordLength == length && wordBegins(text, CiBucketBuf + at + 4, static_cast<size_t>(wordLength)) &&
            *codeCount < MaxCodeSlots)
            slotFromWordHead(codes[(*codeCount)++], head);
        at += 4 + 2 * wordLength;
    }
}

}  // namespace

uint8_t FindSrmFromCi(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    *matchedLength = 0;
    *codeCount = 0;
    const BookWord word = longestBookWord(text);
    *matchedLength = word.length;
    if (word.length > 0) addBookCodes(text, word.length, codes, codeCount);
    if (activeUserDictionaryOn()) FindSrmFromZdyCi(text, codes, matchedLength, codeCount);
    OrderCodeSlots(codes, *codeCount, 6);
    if (*matchedLength == 0 || *codeCount == 0) return 0;

    text[*matchedLength] = 0;
    const uint32_t pinyinOffset = *matchedLength == word.length ? word.pinyinOffset : 0;
    uint8_t stored[4];
    store32(stored, pinyinOffset);
    std::memcpy(reinterpret_cast<uint8_t*>(text) + 2 * static_cast<size_t>(*matchedLength) + 2, stored, sizeof stored);
    return 1;
}
