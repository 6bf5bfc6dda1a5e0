// The code-book writers against the byte layouts of the files: nibble orders, field offsets,
// sort orders. The library's own tests read what these write; these pin the layout itself.
#include <gtest/gtest.h>

#include "codebook/codebook_writers.h"

namespace cb = zuvdata::codebook;

namespace {

// Reads little-endian values. b[i + 1] is promoted to int before the shift, so its high byte is
// kept.
uint16_t at16(const cb::Bytes& b, size_t i) { return static_cast<uint16_t>(b[i] | b[i + 1] << 8); }
uint32_t at32(const cb::Bytes& b, size_t i) { return at16(b, i) | static_cast<uint32_t>(at16(b, i + 2)) << 16; }

TEST(CodeBookWriters, CodesKeepTheirNibbleOrders)
{
    // The first char lands in the low nibble, and '?' gives the same nibble as a blank.
    EXPECT_EQ(cb::bookCode("1234"), 0x4321);
    EXPECT_EQ(cb::bookCode("1J"), 0xEFF1);
    EXPECT_EQ(cb::bookCode("12 4"), 0x4F21);
    EXPECT_EQ(cb::bookCode("12?4"), 0x4F21);
    EXPECT_EQ(cb::overrideCode("1234"), 0x1234);
    EXPECT_EQ(cb::overrideCode("12 4"), 0x12F4);
}

TEST(CodeBookWriters, SlotRuleCoversBothRanges)
{
    // Checks each end of both ranges, and the unit just outside each one, which gets NoHzIndex.
    EXPECT_EQ(cb::hzSlot(0x3400), 0);
    EXPECT_EQ(cb::hzSlot(0x9FFE), 27646);
    EXPECT_EQ(cb::hzSlot(0xE000), 27648);
    EXPECT_EQ(cb::hzSlot(0xF8FF), 34047);
    EXPECT_EQ(cb::hzSlot(0x33FF), cb::NoHzIndex);
    EXPECT_EQ(cb::hzSlot(0x9FFF), cb::NoHzIndex);
    EXPECT_EQ(cb::hzSlot(0xF900), cb::NoHzIndex);
}

TEST(CodeBookWriters, CharacterBookHasHeaderIndexAndRecords)
{
    cb::ZiBook book;
    book.records.push_back({.hanzi = u'一', .strokes = 1, .structure = 0x11, .pyInitial = 22, .pyFinal = 7,
                            .flags = cb::ZiFlagAlternate, .codes = {cb::bookCode("1J"), cb::bookCode("1000")},
                            .validMask = 0x5});
    book.records.push_back({.hanzi = u'一', .codes = {cb::bookCode("1234")}});
    const cb::Bytes b = cb::writeZiBook(book);

    EXPECT_EQ(at32(b, 12), cb::BookHeaderSize);
    EXPECT_EQ(at32(b, 32), cb::SlotCount * 4);
    const uint32_t area = cb::BookAreaStart;
    // The first record is 16 + 2 codes * 2 + 4 for the mask = 24 bytes, and the second is 16 + 2 =
    // 18. The area begins with 16 bytes before the first record, so the area is 58 bytes.
    EXPECT_EQ(at32(b, 36), 16u + 24 + 18);
    EXPECT_EQ(b.size(), area + 16 + 24 + 18);
    // The character's slot addresses its first record; any other slot the book's first record.
    EXPECT_EQ(at32(b, cb::BookHeaderSize + 4 * cb::hzSlot(u'一')), 16u);
    // 丁 has no record, so its slot also addresses the book's first record, at 16.
    EXPECT_EQ(at32(b, cb::BookHeaderSize + 4 * cb::hzSlot(u'丁')), 16u);

    const size_t r = area + 16;
    // Record fields: length at 0, character at 2, strokes, structure, initial and final at 4..7,
    // flags at 14, then the codes from 16, then the mask.
    EXPECT_EQ(at16(b, r + 0), 24);
    EXPECT_EQ(at16(b, r + 2), u'一');
    EXPECT_EQ(b[r + 4], 1);
    EXPECT_EQ(b[r + 5], 0x11);
    EXPECT_EQ(b[r + 6], 22);
    EXPECT_EQ(b[r + 7], 7);
    // The mask was given, so ZiFlagValidMask is added to the stored flags.
    EXPECT_EQ(at16(b, r + 14), cb::ZiFlagAlternate | cb::ZiFlagValidMask);
    EXPECT_EQ(at16(b, r + 16), 0xEFF1);
    // "1000" gives the nibbles 1, 0, 0, 0 from low to high, that is 0x0001.
    EXPECT_EQ(at16(b, r + 18), 0x0001);
    EXPECT_EQ(at32(b, r + 20), 0x5u);
    // The second record starts right after the 24-byte first one, and its single code lies at 16
    // within it.
    EXPECT_EQ(at16(b, r + 24), 18);
    EXPECT_EQ(at16(b, r + 24 + 16), 0x4321);
}

TEST(CodeBookWriters, SlotEntriesReplaceTheNaturalOnes)
{
    cb::ZiBook book;
    book.records.push_back({.hanzi = u'一'});
    // A stored entry is written as given, even a value that lies far beyond the area.
    book.slotEntries[cb::hzSlot(u'一')] = 0xFFFFFF00;
    const cb::Bytes b = cb::writeZiBook(book);
    EXPECT_EQ(at32(b, cb::BookHeaderSize + 4 * cb::hzSlot(u'一')), 0xFFFFFF00);
}

TEST(CodeBookWriters, OverrideTablesAreSortedWithRunningEnds)
{
    // The input lists 丁 (U+4E01) before 一 (U+4E00). Each ziidx entry is a unit and the running
    // count of codes up to it: 一 ends at 2 and 丁 at 3. zisrm holds the codes in that sorted order.
    const cb::ZiOverrideFiles f = cb::writeZiOverrides(
        {{u'丁', {cb::overrideCode("12 4")}}, {u'一', {cb::overrideCode("1J"), cb::overrideCode("1000")}}});
    ASSERT_EQ(f.ziidx.size(), 8u);
    EXPECT_EQ(at16(f.ziidx, 0), u'一');
    EXPECT_EQ(at16(f.ziidx, 2), 2);
    EXPECT_EQ(at16(f.ziidx, 4), u'丁');
    EXPECT_EQ(at16(f.ziidx, 6), 3);
    ASSERT_EQ(f.zisrm.size(), 6u);
    EXPECT_EQ(at16(f.zisrm, 0), 0x1EFF);
    EXPECT_EQ(at16(f.zisrm, 2), 0x1000);
    EXPECT_EQ(at16(f.zisrm, 4), 0x12F4);
}

TEST(CodeBookWriters, WordCodeHeadHoldsLengthThenDigitsFromTheTop)
{
    // A cisrm record is a length byte of word units, three code bytes and then the units. The code
    // bytes are a little-endian 24-bit value whose top nibble is the first digit. "12345" is
    // 0x12345F, stored as 5F 34 12; "6J" is 0x6EFFFF. The records are 6 and 8 bytes long, so the
    // 32-bit ends in ciidx are 6 and 14.
    const cb::CiCodeFiles f = cb::writeCiCodes({{u"中国", "12345"}, {u"一", "6J"}});
    // File order: 一 (U+4E00) before 中 (U+4E2D).
    ASSERT_EQ(f.cisrm.size(), 6u + 8u);
    const cb::Bytes one(f.cisrm.begin(), f.cisrm.begin() + 4);
    EXPECT_EQ(one, (cb::Bytes{0x01, 0xFF, 0xFF, 0x6E}));
    const cb::Bytes two(f.cisrm.begin() + 6, f.cisrm.begin() + 10);
    EXPECT_EQ(two, (cb::Bytes{0x02, 0x5F, 0x34, 0x12}));
    EXPECT_EQ(at16(f.cisrm, 10), u'中');
    EXPECT_EQ(at16(f.cisrm, 12), u'国');
    ASSERT_EQ(f.ciidx.size(), 12u);
    EXPECT_EQ(at16(f.ciidx, 0), u'一');
    EXPECT_EQ(at32(f.ciidx, 2), 6u);
    EXPECT_EQ(at16(f.ciidx, 6), u'中');
    EXPECT_EQ(at32(f.ciidx, 8), 14u);
}

TEST(CodeBookWriters, WordBookBucketsBySlotAndLinksReadings)
{
    const cb::WordBookFiles f = cb::writeWordBook(
        {{u"中国", {"123456"}, cb::SpecialReading{0x2, {{3, 4}}}}, {u"中", {}, std::nullopt}});
    const cb::Bytes& book = f.ciBook;
    EXPECT_EQ(at32(book, 12), cb::BookHeaderSize);
    EXPECT_EQ(at32(book, 32), cb::SlotCount * 4);
    // The area opens with the shared empty bucket, which holds only its 32-bit size of 4. Slots
    // without words, such as that of 一, address it at offset 0.
    EXPECT_EQ(at32(book, cb::BookAreaStart), 4u);  // the shared empty bucket
    EXPECT_EQ(at32(book, cb::BookHeaderSize + 4 * cb::hzSlot(u'一')), 0u);
    const uint32_t bucket = cb::BookAreaStart + at32(book, cb::BookHeaderSize + 4 * cb::hzSlot(u'中'));
    // A bucket is its size, then entries of 8 bytes plus 2 per unit: 12 for 中国 and 10 for 中, so 26
    // bytes. Each entry holds its length, its unit count, a 32-bit reading offset at 4, then its
    // units from 8.
    EXPECT_EQ(at32(book, bucket), 4u + 12 + 10);
    EXPECT_EQ(at16(book, bucket + 4), 12);
    EXPECT_EQ(book[bucket + 6], 2);
    const uint32_t readingOffset = at32(book, bucket + 8);
    EXPECT_EQ(at16(book, bucket + 12), u'中');
    EXPECT_EQ(at16(book, bucket + 14), u'国');
    // The second entry, 中, starts at 16 in the bucket; it has no reading, so its offset is 0.
    EXPECT_EQ(at32(book, bucket + 16 + 4), 0u);

    ASSERT_NE(readingOffset, 0u);
    // The reading holds the mask 0x2 at 4 and its single pair at 10 and 11.
    EXPECT_EQ(at32(f.ciPinyinBook, readingOffset + 4), 0x2u);
    EXPECT_EQ(f.ciPinyinBook[readingOffset + 10], 3);
    EXPECT_EQ(f.ciPinyinBook[readingOffset + 11], 4);
}

TEST(CodeBookWriters, WordPinyinTableIsSortedByUnsignedUnits)
{
    // U+E000 sorts after both ASCII words because the units compare unsigned, and "a" comes before
    // "ab" as its prefix. The syllables of each record start at 20, behind the count and the nine
    // unit slots.
    const cb::Bytes b = cb::writeWordPinyinTable({{u"\xE000", {9}}, {u"ab", {1, 2}}, {u"a", {3}}});
    ASSERT_EQ(b.size(), 3 * cb::WordReadingRecordSize);
    EXPECT_EQ(at16(b, 0), 1);
    EXPECT_EQ(at16(b, 2), u'a');
    EXPECT_EQ(at16(b, 4), 0);
    EXPECT_EQ(at16(b, 20), 3);
    EXPECT_EQ(at16(b, 36 + 0), 2);
    EXPECT_EQ(at16(b, 36 + 4), u'b');
    EXPECT_EQ(at16(b, 36 + 20), 1);
    EXPECT_EQ(at16(b, 36 + 22), 2);
    EXPECT_EQ(at16(b, 72 + 2), 0xE000);
}

TEST(CodeBookWriters, SyllablesMapAndDictionaryAreByteExact)
{
    const cb::Bytes npy = cb::writeSyllableTable({"ma1", "zhuang4"});
    // "ma1" is padded to 8 bytes; "zhuang4" takes 7 and its one zero.
    EXPECT_EQ(std::string(npy.begin(), npy.end()), std::string("ma1\0\0\0\0\0zhuang4\0", 16));

    const cb::Bytes map = cb::writePinyinMap({"b", "p"}, {"a1"});
    // After "b" and "p", 21 empty lines complete the 23 initial lines before the final.
    EXPECT_EQ(std::string(map.begin(), map.end()), "b\np\n" + std::string(21, '\n') + "a1\n");

    const cb::Bytes zdy = cb::writeUserDictionary({{"12 4", "ab"}, {"123456", cb::wideWord(u"中")}}, "tail");
    // "12 4" is padded with two blanks to 6 and the word follows with no separator. The wide 中 is
    // U+4E2D in little-endian order. A bare CR LF ends the list, and the trailer comes last.
    EXPECT_EQ(std::string(zdy.begin(), zdy.end()), std::string("12 4  ab\r\n123456\x2D\x4E\r\n\r\ntail"));

    EXPECT_EQ(cb::writeEdition(936), (cb::Bytes{0xA8, 0x03, 0x00, 0x00}));
}

}  // namespace
