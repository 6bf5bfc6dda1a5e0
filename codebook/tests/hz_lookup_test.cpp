// FindSrmFromHz and setTradion: record choice, validity rule, overrides, the user dictionary and
// the order of the slots, each against a small code book loaded in a child process.
#include "kodrin_fixture.h"

namespace kodrintest {
namespace {

// The outputs start at this value so a test can tell that a pointer was never written.
constexpr int32_t Untouched = -5;
using Codes = std::vector<std::string>;

struct HzAnswer {
    uint8_t found = 0;
    int32_t matched = Untouched, count = Untouched, strokes = Untouched, structure = Untouched;
    Codes codes;
};

// The default flags 0x0801 ask for set bit 0x0001 with the traditional-codes flag. The slots are
// read even when nothing is found, and every lookup checks that nothing was written past the slot
// list.
HzAnswer lookup(const Kodrin& k, char16_t hz, uint32_t flags = 0x0801)
{
    HzAnswer a;
    CodeList list;
    a.found = k.FindSrmFromHz(hz, list.slots, &a.matched, &a.count, &a.strokes, &a.structure, flags);
    a.codes = list.texts(a.count);
    EXPECT_TRUE(list.sentinelsIntact());
    return a;
}

// Codes are digit strings packed by cb::bookCode. Strokes default to 1 and structure to 0x11.
cb::ZiRecord record(char16_t hz, std::vector<std::string_view> codes, uint8_t strokes = 1, uint8_t structure = 0x11)
{
    cb::ZiRecord r{.hanzi = hz, .strokes = strokes, .structure = structure};
    for (std::string_view c : codes) r.codes.push_back(cb::bookCode(c));
    return r;
}

// A user dictionary word is the character in its code page 936 form, as stored on a user
// dictionary line.
std::string narrow(char16_t hz) { return cb::narrowWord(std::u16string(1, hz), 936); }

TEST(KodrinHzLookup, CharacterSlotsAtTheRangeEnds)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    for (char16_t hz : {char16_t(0x3400), char16_t(0x9FFE), char16_t(0xE000), char16_t(0xF8FF), char16_t(0x9FF0)})
        book.characters.records.push_back(record(hz, {"1234"}, 7, 0x21));
    dir.write(book);
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        for (char16_t hz : {char16_t(0x3400), char16_t(0x9FFE), char16_t(0xE000), char16_t(0xF8FF)}) {
            SCOPED_TRACE(static_cast<int>(hz));
            const HzAnswer a = lookup(k, hz);
            EXPECT_EQ(a.found, 1);
            EXPECT_EQ(a.matched, 1);
            EXPECT_EQ(a.strokes, 7);
            EXPECT_EQ(a.structure, 0x21);
            EXPECT_EQ(a.codes, Codes{"1234  "});
        }
        // No character: nothing written, even where a record sits on the slot.
        for (uint32_t hz : {0x9FF0u, 0x9FFFu, 0x33FFu, 0xF900u, 0x41u}) {
            SCOPED_TRACE(hz);
            const HzAnswer a = lookup(k, static_cast<char16_t>(hz));
            EXPECT_EQ(a.found, 0);
            // A character without an answer writes none of the outputs.
            EXPECT_EQ(a.matched, Untouched);
            EXPECT_EQ(a.count, Untouched);
            EXPECT_EQ(a.strokes, Untouched);
        }
        // Only the low 16 bits name the character.
        EXPECT_EQ(lookup(k, 0).found, 0);
        CodeList list;
        int32_t m, c, s, st;
        // 0x13400 is found like 0x3400, because only the low 16 bits name the character.
        EXPECT_EQ(k.FindSrmFromHz(0x10000u | 0x3400u, list.slots, &m, &c, &s, &st, 0x0801), 1);
    });
    EXPECT_CHILD_OK(r);
}

struct ValidityCase {
    uint32_t edition;
    int tradion;
    uint32_t flags;
    Codes codes;
};

TEST(KodrinHzLookup, ValidityRuleFollowsEditionTradionAndFlag)
{
    // Code i is valid in simplified use with bit 2i, in traditional use with bit 2i + 1:
    // 1111 simplified only, 2222 traditional only, 3333 both.
    const std::vector<ValidityCase> cases = {
        {936, 1, 0x0801, {"1111  ", "3333  "}}, {936, 0, 0x0801, {"1111  ", "3333  "}},
        {950, 1, 0x0001, {"2222  ", "3333  "}}, {950, 0, 0x0801, {"2222  ", "3333  "}},
        {950, 0, 0x0001, {"1111  ", "3333  "}}, {1252, 1, 0x0001, {"2222  ", "3333  "}},
        {1252, 0, 0x0000, {"1111  ", "3333  "}},
    };
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " Tradion " << c.tradion << " flags " << c.flags);
        CodeBookDir dir;
        cb::CodeBook book = minimalCodeBook(c.edition);
        cb::ZiRecord r = record(u'中', {"1111", "2222", "3333"});
        r.validMask = 0b111001;
        book.characters.records.push_back(r);
        dir.write(book);
        const testsupport::ChildResult result = dir.run([&](const Kodrin& k) {
            k.setTradion(c.tradion);
            EXPECT_EQ(lookup(k, u'中', c.flags).codes, c.codes);
        });
        EXPECT_CHILD_OK(result);
    }
}

TEST(KodrinHzLookup, EndMarkCountsOnlyWhenValid)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    cb::ZiRecord r = record(u'中', {"1111"});
    r.codes.push_back(0xFFFF);  // bit 2 clear: passed over
    r.codes.push_back(cb::bookCode("3333"));
    r.codes.push_back(0xFFFF);  // bit 6 set: ends the list
    r.codes.push_back(cb::bookCode("5555"));
    // The set bits are 0, 4, 6 and 8. Code 1 (an end mark, bit 2 clear) is passed over, and code 3
    // (an end mark, bit 6 set) ends the list. So 5555 is dropped although bit 8 is set.
    r.validMask = 0b101010001;
    book.characters.records.push_back(r);
    book.characters.records.push_back(record(u'国', {"7777", "    ", "8888"}));  // no mask: the end mark ends
    dir.write(book);
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        EXPECT_EQ(lookup(k, u'中').codes, (Codes{"1111  ", "3333  "}));
        EXPECT_EQ(lookup(k, u'国').codes, (Codes{"7777  "}));
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, NibblesBecomeSlotBytesClosedUp)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    book.characters.records.push_back(
        {.hanzi = u'中', .codes = {0x4321, 0xEFF1, 0x4F21, 0xF0F9}});
    dir.write(book);
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        EXPECT_EQ(lookup(k, u'中').codes, (Codes{"1J    ", "90    ", "124   ", "1234  "}));
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, OverridesReplaceTheRecordCodesAsTheyStand)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    cb::ZiRecord r = record(u'中', {"1111", "2222"}, 4, 0x31);
    // Overrides replace the record's codes but keep its strokes and structure. Their blanks are
    // not closed up: "12 4" stays as written. Overrides for other characters leave 国 on its record
    // code.
    r.validMask = 0;  // rejects every record code; overrides know no validity
    book.characters.records.push_back(r);
    book.characters.records.push_back(record(u'国', {"5555"}));
    book.overrides = {{u'一', {cb::overrideCode("9999")}},
                      {u'中', {cb::overrideCode("12 4"), cb::overrideCode("1J")}},
                      {u'丰', {cb::overrideCode("8888")}}};
    dir.write(book);
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        const HzAnswer a = lookup(k, u'中');
        EXPECT_EQ(a.found, 1);
        EXPECT_EQ(a.count, 2);
        EXPECT_EQ(a.strokes, 4);
        EXPECT_EQ(a.structure, 0x31);
        EXPECT_EQ(a.codes, (Codes{"1J    ", "12 4  "}));
        EXPECT_EQ(lookup(k, u'国').codes, Codes{"5555  "});
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, OverrideRangeOutsideItsFileIsNoOverride)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    book.characters.records.push_back(record(u'中', {"1111"}));
    book.overrides = {{u'中', {cb::overrideCode("2222")}}};
    dir.write(book);
    // The index puts 中's override range past the one code in zisrm.dat, so the range is ignored
    // and the record's code stands.
    dir.write("ziidx.dat", cb::Bytes{0x2D, 0x4E, 0x09, 0x00});  // 中 ends at code 9 of a 1-code zisrm.dat
    const testsupport::ChildResult result =
        dir.run([](const Kodrin& k) { EXPECT_EQ(lookup(k, u'中').codes, Codes{"1111  "}); });
    EXPECT_CHILD_OK(result);
}

struct AlternateCase {
    uint16_t firstFlags;
    uint32_t queryFlags;
    bool alternate;
};

TEST(KodrinHzLookup, AlternateRecordFollowsQueryAndFlag0040)
{
    // Each case is a pair of records for one character at 0x4E00 + 2i: the first flagged alternate
    // with 5 strokes and code 1111, the second with 6 strokes and code 2222. The alternate is
    // taken under 0x0801 unless flag 0x0040 is set, under 0x0004 only when it is set, under 0x0005
    // always, and under 0x0000 never.
    const std::vector<AlternateCase> cases = {
        {0, 0x0801, true}, {0x0040, 0x0801, false}, {0, 0x0004, false}, {0x0040, 0x0004, true},
        {0, 0x0000, false}, {0x0040, 0x0000, false}, {0, 0x0005, true}, {0x0040, 0x0005, true},
    };
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    for (const AlternateCase& c : cases) {
        cb::ZiRecord first = record(static_cast<char16_t>(0x4E00 + book.characters.records.size()), {"1111"}, 5, 0x21);
        first.flags = static_cast<uint16_t>(cb::ZiFlagAlternate | c.firstFlags);
        cb::ZiRecord second = record(first.hanzi, {"2222"}, 6, 0x31);
        book.characters.records.push_back(first);
        book.characters.records.push_back(second);
    }
    dir.write(book);
    const testsupport::ChildResult result = dir.run([&](const Kodrin& k) {
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(i);
            const HzAnswer a = lookup(k, static_cast<char16_t>(0x4E00 + 2 * i), cases[i].queryFlags);
            EXPECT_EQ(a.found, 1);
            EXPECT_EQ(a.strokes, cases[i].alternate ? 6 : 5);
            EXPECT_EQ(a.structure, cases[i].alternate ? 0x31 : 0x21);
            EXPECT_EQ(a.codes, Codes{cases[i].alternate ? "2222  " : "1111  "});
        }
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, AlternateOfAnotherCharacterIsReported)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    cb::ZiRecord first = record(u'中', {"1111"});
    first.flags = cb::ZiFlagAlternate;
    book.characters.records.push_back(first);
    book.characters.records.push_back(record(u'国', {"2222"}));
    dir.write(book);
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        // Query 0x0801 moves to the next record, 国. The character mismatch leaves found at 0 with
        // matched 1 and count 0, strokes and structure unwritten, and one line printed. Query
        // 0x0004 keeps 中's own record, so it prints nothing.
        const HzAnswer a = lookup(k, u'中', 0x0801);
        EXPECT_EQ(a.found, 0);
        EXPECT_EQ(a.matched, 1);
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(a.strokes, Untouched);
        EXPECT_EQ(a.structure, Untouched);
        EXPECT_EQ(lookup(k, u'中', 0x0004).found, 1);
    });
    EXPECT_CHILD_OK(result);
    EXPECT_EQ(result.output, "FindSrmFromHz: hz!=ZiMaBen->hanzi\n");
}

TEST(KodrinHzLookup, RecordsOutsideTheAreaAreNotInTheBook)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    book.characters.records.push_back(record(u'中', {"1111"}));
    cb::ZiRecord lastWithAlternate = record(u'国', {"2222"});
    // 中's slot entry points outside the area, 人's stored length runs past the area's end, and 大's
    // slot entry is 2. In every case ziRecordAt gives no record, so no strokes are written and no
    // mismatch line is printed. 中 still gets its code from the user dictionary.
    lastWithAlternate.flags = cb::ZiFlagAlternate;  // its alternate would lie behind the area
    book.characters.records.push_back(record(u'人', {"3333"}));
    book.characters.records.back().storedLength = 0xFFF0;
    book.characters.records.push_back(record(u'丁', {"4444"}));
    book.characters.records.push_back(lastWithAlternate);
    book.characters.slotEntries[cb::hzSlot(u'中')] = 0xFFFFFFF0;
    book.characters.slotEntries[cb::hzSlot(u'大')] = 2;
    dir.write(book);
    dir.writeUserDictionary(SimplifiedFolder, {{"555555", narrow(u'中')}});
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        const HzAnswer a = lookup(k, u'中');
        EXPECT_EQ(a.found, 1);
        EXPECT_EQ(a.strokes, Untouched);
        EXPECT_EQ(a.codes, Codes{"555555"});
        for (char16_t hz : {u'人', u'大', u'国'}) {
            const HzAnswer none = lookup(k, hz);
            EXPECT_EQ(none.found, 0);
            EXPECT_EQ(none.strokes, Untouched);
        }
    });
    EXPECT_CHILD_OK(result);
    EXPECT_EQ(result.output, "");
}

TEST(KodrinHzLookup, ShortCodesFirstThenTheExchangeRule)
{
    // Of 1290 and 2100 each has a greater digit somewhere, so whichever comes first goes behind.
    struct Case {
        std::vector<std::string_view> stored;
        Codes ordered;
    };
    // Short codes come first. In the first two cases 1290 and 2100 keep their stored order
    // reversed. The last case shows "12 4" closing up to 124, so it sorts between 123 and 1234.
    const std::vector<Case> cases = {
        {{"1290", "2100", "12J"}, {"12J   ", "2100  ", "1290  "}},
        {{"2100", "1290", "12J"}, {"12J   ", "1290  ", "2100  "}},
        {{"3333", "1J", "2222", "1111"}, {"1J    ", "1111  ", "2222  ", "3333  "}},
        {{"12 4", "1234", "123"}, {"123   ", "124   ", "1234  "}},
    };
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    for (size_t i = 0; i < cases.size(); ++i)
        book.characters.records.push_back(record(static_cast<char16_t>(0x4E00 + i), cases[i].stored));
    dir.write(book);
    const testsupport::ChildResult result = dir.run([&](const Kodrin& k) {
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(lookup(k, static_cast<char16_t>(0x4E00 + i)).codes, cases[i].ordered) << i;
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, UserDictionaryAddsCodesItLacks)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    book.characters.records.push_back(record(u'中', {"12J", "3333"}));
    dir.write(book);
    // The user lines may add only 123, and only once. The blank-padded "12" counts as the book's
    // 12J, 3333 is already present, and the lines for a longer word or for 国 are ignored.
    dir.writeUserDictionary(SimplifiedFolder, {{"12    ", narrow(u'中')},  // the short code, written with a blank
                                               {"3333", narrow(u'中')},
                                               {"4444", narrow(u'中') + "x"},  // a longer word
                                               {"5555", narrow(u'国')},
                                               {"123", narrow(u'中')},
                                               {"123", narrow(u'中')}});
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        const HzAnswer a = lookup(k, u'中');
        EXPECT_EQ(a.found, 1);
        EXPECT_EQ(a.codes, (Codes{"12J   ", "123   ", "3333  "}));
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, CharacterKnownOnlyToTheUserDictionary)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    dir.writeUserDictionary(SimplifiedFolder, {{"123456", narrow(u'丙')}, {"1234", narrow(u'丙')}});
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        const HzAnswer a = lookup(k, u'丙');
        EXPECT_EQ(a.found, 1);
        EXPECT_EQ(a.matched, 1);
        EXPECT_EQ(a.count, 2);
        EXPECT_EQ(a.strokes, Untouched);
        EXPECT_EQ(a.structure, Untouched);
        // With no book record, no strokes or structure are written. The codes keep the order of
        // the user lines, so 123456 comes before 1234.
        EXPECT_EQ(a.codes, (Codes{"123456", "1234  "}));  // as found: this answer is not ordered

        const HzAnswer none = lookup(k, u'丁');
        EXPECT_EQ(none.found, 0);
        // matched and count are written even when nothing is found.
        EXPECT_EQ(none.matched, 1);
        EXPECT_EQ(none.count, 0);
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, TradionZeroConsultsTheIsoDictionaryInWideForm)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    dir.writeUserDictionary(SimplifiedFolder,
                            {{"111111", narrow(u'丙')}, {"222222", cb::wideWord(u"丙")}});
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        EXPECT_EQ(lookup(k, u'丙').codes, Codes{"111111"});
        // setTradion returns the value kept, which is only the low byte: 256 becomes 0 and 0x1FF
        // becomes 0xFF. Any non-zero value returns the lookup to the main dictionary and its
        // narrow words.
        EXPECT_EQ(k.setTradion(0), 0);
        EXPECT_EQ(lookup(k, u'丙').codes, Codes{"222222"});
        EXPECT_EQ(k.setTradion(256), 0);
        EXPECT_EQ(k.setTradion(1), 1);
        EXPECT_EQ(k.setTradion(0x1FF), 0xFF);
        EXPECT_EQ(lookup(k, u'丙').codes, Codes{"111111"});
    });
    EXPECT_CHILD_OK(result);
}

TEST(KodrinHzLookup, NoSlotBeyondTheTenth)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    book.characters.records.push_back(record(u'中', {"1000", "1100", "1110", "1111", "2000", "2200", "2220", "2222"}));
    dir.write(book);
    std::vector<cb::ZdyLine> lines;
    for (const char* code : {"3000", "3300", "3330", "3333"}) lines.push_back({code, narrow(u'中')});
    dir.writeUserDictionary(SimplifiedFolder, lines);
    const testsupport::ChildResult result = dir.run([](const Kodrin& k) {
        // Eight record codes and four user codes would make twelve, but the list stops at ten,
        // starting with the record's first code.
        const HzAnswer a = lookup(k, u'中');  // lookup checks the slots behind the tenth
        EXPECT_EQ(a.count, 10);
        EXPECT_EQ(a.codes.front(), "1000  ");
    });
    EXPECT_CHILD_OK(result);
}

}  // namespace
}  // namespace kodrintest
