// FindHz and FindHzNoPY: corner digits, the record filters, the validity rule, one hit per record,
// both orders, and the result list handed to the sink; each scenario in a fresh process.
#include "kodrin_fixture.h"

namespace kodrintest {
namespace {

// Every list that recordingSink is handed is copied here. find clears it before each search, so
// after one search it holds exactly what that search delivered.
std::vector<std::vector<FindHzResult>> SinkCalls;

// The list holds the hit count, then that many characters in code order, then the same characters
// in stroke order, then a closing 0: 2 * list[0] + 2 entries in all, so eight for three hits.
uint8_t recordingSink(const FindHzResult* list)
{
    SinkCalls.emplace_back(list, list + 2 * list[0] + 2);
    return 0;
}

// n starts at -1 so that a search whose sink never ran is not mistaken for one that found nothing.
struct Found {
    int32_t n = -1;
    std::u16string codeOrder, strokeOrder;
};

// One search; checks that the sink ran exactly once with a list that agrees with the result.
Found find(const Kodrin& k, std::string_view digits, uint16_t mask, uint8_t strokes = MatchAny,
           uint8_t structureIndex = 0, uint16_t flags = 0x0801)
{
    // A stale list from the previous search would make the size check below pass or fail wrongly.
    SinkCalls.clear();
    // The four corners are always passed in full: digits past the fourth are dropped, and a
    // shorter string leaves its remaining corners as NUL bytes.
    char corners[4] = {};
    std::copy_n(digits.begin(), std::min<size_t>(digits.size(), 4), corners);
    Found f;
    // The mask gives each corner four bits: 0x000F compares corner 1 only, 0x00F0 corner 2, 0x0F00
    // corner 3, and 0 compares none. The default flags 0x0801 ask for character-set bit 0x0001
    // together with 0x0800, the flag that ziCodeValid treats as asking for traditional codes.
    f.n = k.FindHz(corners, mask, 0, strokes, structureIndex, flags, recordingSink);
    EXPECT_EQ(SinkCalls.size(), 1u);
    // With no single call there is no list to read, and indexing SinkCalls[0] would be out of
    // range.
    if (SinkCalls.size() != 1) return f;
    const std::vector<FindHzResult>& list = SinkCalls[0];
    // The count at the head of the list must equal FindHz's return value. The last entry must be
    // the closing 0.
    EXPECT_EQ(list[0], f.n);
    EXPECT_EQ(list.back(), 0);
    // The first half after the count is the code order; the second half is the stroke order.
    f.codeOrder.assign(list.begin() + 1, list.begin() + 1 + f.n);
    f.strokeOrder.assign(list.begin() + 1 + f.n, list.begin() + 1 + 2 * f.n);
    return f;
}

// Defaults of five strokes, structure 0x11 and set bit 0x0001 make a record that the default query
// admits on every filter. Codes are given as digit strings and packed by cb::bookCode.
cb::ZiRecord record(char16_t hz, std::vector<std::string_view> codes, uint8_t strokes = 5, uint8_t structure = 0x11,
                    uint16_t flags = 0x0001)
{
    cb::ZiRecord r{.hanzi = hz, .strokes = strokes, .structure = structure, .flags = flags};
    for (std::string_view c : codes) r.codes.push_back(cb::bookCode(c));
    return r;
}

// Each call writes a fresh code book and runs body in a child process, so Tradion changes and the
// results of one run never reach another. The edition defaults to 936.
testsupport::ChildResult runWith(const std::vector<cb::ZiRecord>& records, const std::function<void(const Kodrin&)>& body,
                                 uint32_t edition = 936)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook(edition);
    book.characters.records = records;
    dir.write(book);
    return dir.run(body);
}

TEST(KodrinCornerSearch, CornersDigitsAndOrders)
{
    const std::vector<cb::ZiRecord> records = {
        record(u'甲', {"1 23"}, 9),           // corner 2 has no stroke
        record(u'乙', {"1423"}, 3),
        record(u'丙', {"1J"}, 3),             // a short code never hits
        record(u'丁', {"1999", "1000"}, 3),   // placed by its first matching code
    };
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        // Only corners 1 and 2 are compared. '?' in corner 2 hits 甲 alone, whose corner 2 is
        // blank.
        Found f = find(k, std::string("1?\0\0", 4), 0x00FF);
        EXPECT_EQ(f.n, 1);
        EXPECT_EQ(f.codeOrder, u"甲");

        // 丁 matches on both of its codes yet appears once. 丙's two-digit code never reaches the
        // comparison.
        f = find(k, std::string("1\0\0\0", 4), 0x000F);
        EXPECT_EQ(f.n, 3);
        EXPECT_EQ(f.codeOrder, u"甲乙丁");
        EXPECT_EQ(f.strokeOrder, u"乙丁甲");  // equal stroke counts keep the code order

        f = find(k, std::string("\0\0002\0", 4), 0x0F00);
        // Matching uses the raw corners: corner 3 is 2 for both characters. Ordering uses the
        // closed-up key, and 甲's "1 23" closes up to 123, which is smaller than 乙's 1423.
        EXPECT_EQ(f.codeOrder, u"甲乙");  // 甲's key closes up: 1 2 3 before 1 4 2 3

        f = find(k, std::string("\0009\0\0", 4), 0x00F0);
        EXPECT_EQ(f.codeOrder, u"丁");

        // With nothing compared, every record that has a full code hits.
        f = find(k, std::string("\0\0\0\0", 4), 0x0000);
        EXPECT_EQ(f.codeOrder, u"甲乙丁");  // a record with only a short code never hits
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, EqualCodeKeysKeepRecordOrder)
{
    // 1 2 3 (corner 4 empty) and 1 (corner 2 empty) 2 3 have one key; the raw codes differ.
    const testsupport::ChildResult r = runWith({record(u'乙', {"123 "}), record(u'甲', {"1 23"})}, [](const Kodrin& k) {
        // Both codes close up to 123, so the order falls back to record order, and 乙 is stored
        // first.
        EXPECT_EQ(find(k, "1", 0x000F).codeOrder, u"乙甲");
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, StrokeCountExactOrWithinOne)
{
    const testsupport::ChildResult r =
        runWith({record(u'甲', {"1111"}, 0), record(u'乙', {"1111"}, 5)}, [](const Kodrin& k) {
            // QueryFlagStrokesNear admits a stroke count one above or below the query. For 乙's
            // five strokes, queries 4 and 6 hit and 7 does not; without the flag, 6 misses.
            const uint16_t near = 0x0801 | QueryFlagStrokesNear;
            EXPECT_EQ(find(k, "1", 0xF, 0).codeOrder, u"甲");
            // 甲 stores zero strokes. Zero is not taken as a count within one of 1, so even the
            // near query misses it.
            EXPECT_EQ(find(k, "1", 0xF, 1, 0, near).codeOrder, u"");  // 0 means no count given
            EXPECT_EQ(find(k, "1", 0xF, 0, 0, near).codeOrder, u"甲");
            EXPECT_EQ(find(k, "1", 0xF, 4, 0, near).codeOrder, u"乙");
            EXPECT_EQ(find(k, "1", 0xF, 6, 0, near).codeOrder, u"乙");
            EXPECT_EQ(find(k, "1", 0xF, 6).codeOrder, u"");
            EXPECT_EQ(find(k, "1", 0xF, 7, 0, near).codeOrder, u"");
        });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, StructuresAndRelatedStructures)
{
    std::vector<cb::ZiRecord> records;
    const uint8_t structures[] = {0x21, 0x24, 0x31, 0x43, 0x48, 0x49, 0x45};
    for (size_t i = 0; i < std::size(structures); ++i)
        records.push_back(record(static_cast<char16_t>(0x4E00 + i), {"1111"}, 5, structures[i]));
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        const uint16_t related = 0x0801 | QueryFlagRelatedStructures;
        // Structure index 0 admits all seven records, and 13 admits none. With
        // QueryFlagRelatedStructures, index 2 also admits 0x24, index 7 admits 0x48 and 0x49, and
        // index 12 admits 0x43, 0x49 and 0x45; index 255 still admits none.
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 2).codeOrder, u"\x4E00");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 2, related).codeOrder, u"\x4E00\x4E01");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 7).codeOrder, u"\x4E03");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 7, related).codeOrder, u"\x4E03\x4E04\x4E05");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 12, related).codeOrder, u"\x4E03\x4E05\x4E06");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0).n, 7);
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 13).n, 0);
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 255, related).n, 0);
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, CharacterSetsUnderTradion)
{
    const std::vector<cb::ZiRecord> records = {
        record(u'甲', {"1111"}, 5, 0x11, 0x0001), record(u'乙', {"1111"}, 5, 0x11, 0x0002),
        record(u'丙', {"1111"}, 5, 0x11, 0x0004), record(u'丁', {"1111"}, 5, 0x11, 0x0014),
        record(u'戊', {"1111"}, 5, 0x11, 0x0044),
    };
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        // Under Tradion non-zero, the low query bits must name the record's set bits: 0x0804 finds
        // 丙 (0x0004) but not 丁 (0x0014) or 戊 (0x0044), and a query naming no set bit finds
        // nothing. Under Tradion 0, 0x0801 finds 甲 and 乙, and 0x0800 or 0x0804 finds all five.
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0801).codeOrder, u"甲");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0800).n, 0);  // no set bit asked for
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0804).codeOrder, u"丙");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0806).codeOrder, u"乙丙");
        k.setTradion(0);
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0801).codeOrder, u"甲乙");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0800).n, 5);
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0804).n, 5);
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, AlternateRecordsBySimplifiedAndTraditionalBits)
{
    const uint16_t both = 0x0005;
    // Each character has two records, the first flagged alternate. The pairs differ only in 0x0080
    // on 甲's first record. Under Tradion 0, query 0x0001 keeps both 甲 records and one 乙 record;
    // 0x0004 does the reverse; 0x0005 keeps one of each; 0x0000 keeps all four.
    const std::vector<cb::ZiRecord> records = {
        record(u'甲', {"1111"}, 5, 0x11, both | cb::ZiFlagAlternate | 0x0080), record(u'甲', {"1111"}, 5, 0x11, both),
        record(u'乙', {"1111"}, 5, 0x11, both | cb::ZiFlagAlternate), record(u'乙', {"1111"}, 5, 0x11, both),
    };
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        k.setTradion(0);
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0001).codeOrder, u"甲甲乙");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0004).codeOrder, u"甲乙乙");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0005).codeOrder, u"甲乙");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0000).codeOrder, u"甲甲乙乙");
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, CharacterRanges)
{
    const std::vector<cb::ZiRecord> records = {
        record(0x3400, {"1111"}), record(0x4DFF, {"1111"}), record(0x4E00, {"1111"}),
        record(0xF900, {"1111"}), record(0xFA00, {"1111"}),
    };
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        // Without QueryFlagExtensionA the records at 0x3400 and 0x4DFF are left out; with it they
        // are included. 0xFA00 is left out under both queries.
        EXPECT_EQ(find(k, "1", 0xF).codeOrder, u"\x4E00\xF900");
        EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, 0x0801 | QueryFlagExtensionA).codeOrder, u"\x3400\x4DFF\x4E00\xF900");
    });
    EXPECT_CHILD_OK(r);
}

// One run: the edition's code page, the Tradion to set, the query flags, and the characters
// expected in code order.
struct ValidityCase {
    uint32_t edition;
    int tradion;
    uint16_t flags;
    std::u16string found;
};

TEST(KodrinCornerSearch, ValidityRuleAndPrivateUseExclusions)
{
    // 甲: its code valid only in simplified use; 乙: only in traditional use. U+E801 and U+E7C7
    // carry both bits but lie in the English edition's excluded range; U+E900 does not.
    auto masked = [](char16_t hz, uint32_t mask) {
        cb::ZiRecord r = record(hz, {"1111"}, 5, 0x11, 0x0005);
        r.validMask = mask;
        return r;
    };
    // Under ziCodeValid, code 0 uses bit 0 unless the edition is not 936 and either Tradion is
    // non-zero or the query has 0x0800, in which case it uses bit 1. For 950 with Tradion 0 and
    // flags 0x0001 that is bit 0, so 甲 hits and 乙 does not. Edition 1252 drops U+E801 and U+E7C7
    // whichever bit applies.
    const std::vector<cb::ZiRecord> records = {masked(u'甲', 0b01), masked(u'乙', 0b10), masked(0xE801, 0b11),
                                               masked(0xE7C7, 0b11), masked(0xE900, 0b11)};
    const std::vector<ValidityCase> cases = {
        {936, 1, 0x0801, u"甲\xE801\xE7C7\xE900"},  {950, 1, 0x0801, u"乙\xE801\xE7C7\xE900"},
        {950, 0, 0x0801, u"乙\xE801\xE7C7\xE900"},  {950, 0, 0x0001, u"甲\xE801\xE7C7\xE900"},
        {1252, 1, 0x0801, u"乙\xE900"},              {1252, 0, 0x0001, u"甲\xE900"},
    };
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " Tradion " << c.tradion << " flags " << c.flags);
        const testsupport::ChildResult r = runWith(
            records,
            [&](const Kodrin& k) {
                k.setTradion(c.tradion);
                EXPECT_EQ(find(k, "1", 0xF, MatchAny, 0, c.flags).codeOrder, c.found);
            },
            c.edition);
        EXPECT_CHILD_OK(r);
    }
}

TEST(KodrinCornerSearch, EndMarkEndsOnlyValidCodes)
{
    // Four blanks pack to the end mark 0xFFFF. Its validMask bit 0 is clear, so it is skipped, and
    // bit 2 admits "1111".
    cb::ZiRecord skipped = record(u'甲', {"    ", "1111"});  // 0xFFFF passed over: its bit is clear
    skipped.validMask = 0b0100;
    cb::ZiRecord ended = record(u'乙', {"    ", "1111"});  // 0xFFFF valid: nothing after it counts
    // Bit 0 is set here, so the end mark counts as valid and ends the record before "1111". 丙 has
    // no mask, so its leading end mark ends it at once.
    ended.validMask = 0b0101;
    const testsupport::ChildResult r = runWith({skipped, ended, record(u'丙', {"    ", "1111"})},
                                               [](const Kodrin& k) { EXPECT_EQ(find(k, "1", 0xF).codeOrder, u"甲"); });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, HitsAcrossBlockBoundaries)
{
    // 1023 records: the first 1022 with one stroke, the last with two.
    std::vector<cb::ZiRecord> records;
    std::u16string all;
    // A count of 1 finds the first 1022 records, no count finds all 1023, and 2 finds only the
    // last. In every case both halves of the list keep record order, up to the very last entry.
    for (int i = 0; i < 1023; ++i) {
        const char16_t hz = static_cast<char16_t>(0x4E00 + i);
        records.push_back(record(hz, {"5555"}, i < 1022 ? 1 : 2));
        all += hz;
    }
    const testsupport::ChildResult r = runWith(records, [&](const Kodrin& k) {
        Found f = find(k, "5", 0xF, 1);
        EXPECT_EQ(f.n, 1022);
        EXPECT_EQ(f.codeOrder, all.substr(0, 1022));
        EXPECT_EQ(f.strokeOrder, all.substr(0, 1022));
        f = find(k, "5", 0xF);
        EXPECT_EQ(f.n, 1023);
        EXPECT_EQ(f.codeOrder, all);
        EXPECT_EQ(f.strokeOrder, all);
        f = find(k, "5", 0xF, 2);
        EXPECT_EQ(f.codeOrder, all.substr(1022));
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, StrokeOrderFollowsCodeOrderWithinACount)
{
    const std::vector<cb::ZiRecord> records = {record(u'甲', {"1900"}, 7), record(u'乙', {"1100"}, 9),
                                               record(u'丙', {"1500"}, 7), record(u'丁', {"1300"}, 2)};
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        const Found f = find(k, "1", 0xF);
        // The closed-up keys are 1100, 1300, 1500 and 1900, which give 乙丁丙甲. In stroke order 丁 has
        // 2 strokes and 乙 has 9. 丙 and 甲 tie at 7 and follow code order, not record order, so 丙
        // comes first although 甲 is stored first.
        EXPECT_EQ(f.codeOrder, u"乙丁丙甲");
        EXPECT_EQ(f.strokeOrder, u"丁丙甲乙");
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, NoHitStillCallsTheSinkOnce)
{
    const testsupport::ChildResult r = runWith({record(u'甲', {"1111"})}, [](const Kodrin& k) {
        const Found f = find(k, "2", 0xF);
        EXPECT_EQ(f.n, 0);
        ASSERT_EQ(SinkCalls.size(), 1u);
        // Even with no hit, the sink gets the count 0 and then the closing 0.
        EXPECT_EQ(SinkCalls[0], (std::vector<FindHzResult>{0, 0}));
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCornerSearch, CharactersWithoutPinyin)
{
    cb::ZiRecord withAlternate{.hanzi = u'丙', .flags = cb::ZiFlagAlternate};
    // FindHzNoPY returns the characters whose pinyin initial and final are both zero. 乙 and 丁
    // carry pinyin, so they are left out, and 0xFA00 is left out as well. The alternate-flagged 丙
    // and the plain 丙 behind it give a single 丙. The output ends with a 0 after the third
    // character.
    const std::vector<cb::ZiRecord> records = {
        {.hanzi = u'甲'}, {.hanzi = u'乙', .pyInitial = 1, .pyFinal = 1}, {.hanzi = u'丁', .pyFinal = 3},
        withAlternate,    {.hanzi = u'丙'},                               {.hanzi = 0xFA00},
        {.hanzi = u'戊'},
    };
    const testsupport::ChildResult r = runWith(records, [](const Kodrin& k) {
        uint16_t out[16] = {};
        ASSERT_EQ(k.FindHzNoPY(out), 3);
        EXPECT_EQ(std::u16string(out, out + 3), u"甲丙戊");
        EXPECT_EQ(out[3], 0);
    });
    EXPECT_CHILD_OK(r);
}

}  // namespace
}  // namespace kodrintest
