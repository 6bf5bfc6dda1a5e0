// The search view's pure parts: the corner query from the choice lists, the nothing-chosen
// message, the character information text and the name tables.
#include <gtest/gtest.h>

#include <cstring>

#include "searchview/charinfo.h"
#include "searchview/cornerquery.h"
#include "searchview/nametables.h"

using namespace searchview;

namespace {

// Builds a code slot whose text is set to spaces first, then overwritten at its start by the code,
// which is cut at the slot's size, so slot("12J") is "12J" followed by spaces.
CodeSlot slot(const char* code)
{
    CodeSlot s;
    std::memset(s.text, ' ', sizeof s.text);
    std::memcpy(s.text, code, std::min(std::strlen(code), sizeof s.text));
    return s;
}

// Reads exactly four characters, embedded NULs included, so an unchosen corner shows as '\0' in
// the expected strings below.
std::string digits(const CornerQuery& query) { return std::string(query.digits.data(), 4); }

}  // namespace

TEST(CornerQuery, FromTheChoiceIndexes)
{
    struct Case {
        const char* what;
        CornerChoices choices;
        std::string digits;
        uint16_t mask;
        int32_t corners;
        uint8_t strokes, structure;
    };
    // Traced from the cases: in the first list index 1 gives '0' and 10 gives '9' (index minus
    // one), while in the other three index 1 gives '?' and 2 to 11 give '0' to '9' (index minus
    // two). Index 0 or -1 leaves the digit NUL and its mask nibble clear. The first corner sets
    // 0xF000, the second 0x00F0, the third 0x0F00 and the fourth 0x000F. Strokes keep the text's
    // number in 8 bits (300 becomes 44, -1 becomes 255), and are 255 when the stroke index is 0 or
    // -1.
    const Case cases[] = {
        {"nothing", {{0, 0, 0, 0}, 0, "所有", 0}, std::string(4, '\0'), 0, 0, 255, 0},
        {"no stroke top right", {{0, 1, 0, 0}, 0, "", 0}, std::string("\0?\0\0", 4), 0x00F0, 1, 255, 0},
        {"0 top left, 9 bottom right", {{1, 0, 0, 11}, 0, "", 0}, std::string("0\0\0" "9", 4), 0xF00F, 2, 255, 0},
        {"every corner", {{10, 2, 11, 3}, 0, "", 0}, "9091", 0xFFFF, 4, 255, 0},
        {"no stroke bottom left", {{0, 0, 1, 0}, 0, "", 0}, std::string("\0\0?\0", 4), 0x0F00, 1, 255, 0},
        {"strokes 48", {{0, 0, 0, 0}, 36, "48", 0}, std::string(4, '\0'), 0, 0, 48, 0},
        {"strokes: the text, not the index", {{0, 0, 0, 0}, 34, "35", 0}, std::string(4, '\0'), 0, 0, 35, 0},
        {"strokes: the low 8 bits", {{0, 0, 0, 0}, 3, "300", 0}, std::string(4, '\0'), 0, 0, 44, 0},
        {"strokes: a negative number", {{0, 0, 0, 0}, 3, "-1", 0}, std::string(4, '\0'), 0, 0, 255, 0},
        {"strokes: a sign", {{0, 0, 0, 0}, 3, "+7", 0}, std::string(4, '\0'), 0, 0, 7, 0},
        {"strokes not chosen: the text is not read", {{0, 0, 0, 0}, 0, "abc", 0}, std::string(4, '\0'), 0, 0, 255, 0},
        {"strokes emptied", {{0, 0, 0, 0}, -1, "", 0}, std::string(4, '\0'), 0, 0, 255, 0},
        {"right-lower open", {{0, 0, 0, 0}, 0, "", 12}, std::string(4, '\0'), 0, 0, 255, 12},
        {"every field emptied", {{-1, -1, -1, -1}, -1, "", -1}, std::string(4, '\0'), 0, 0, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CornerQuery> query = buildCornerQuery(c.choices);
        // Every case here yields a query; only a chosen stroke text that cannot be read gives
        // none, as the next test shows.
        ASSERT_TRUE(query);
        EXPECT_EQ(digits(*query), c.digits);
        EXPECT_EQ(query->digitMask, c.mask);
        EXPECT_EQ(query->cornerCount, c.corners);
        EXPECT_EQ(query->strokes, c.strokes);
        EXPECT_EQ(query->structureIndex, c.structure);
    }
}

TEST(CornerQuery, AChosenStrokeCountThatIsNotANumberStopsTheSearch)
{
    // Stroke index 5 makes the text count, and each of these is rejected: empty text, letters
    // before or after digits, spaces, two signs, a bare sign, 4294967296 (one past the unsigned
    // 32-bit range), a decimal point and full-width digits.
    for (const char* text : {"", "abc", "12a", " 12", "12 ", "+-3", "-", "4294967296", "1.5", "１２"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(buildCornerQuery({{1, 0, 0, 0}, 5, text, 0}));
    }
}

TEST(CornerQuery, NothingChosenMessageFollowsTheCharacterSet)
{
    // 0x0001 with 0x0800 gives the simplified text; 0x0800 with neither 0x0001 nor 0x0004 falls
    // back to English.
    const Message simplified = nothingChosenMessage(0x0801);
    EXPECT_EQ(simplified.text, u"没找到符合条件的记录");
    EXPECT_EQ(simplified.caption, u"提示");
    // The traditional bit wins over the simplified one.
    const Message traditional = nothingChosenMessage(0x0805);
    EXPECT_EQ(traditional.text, u"沒找到符合條件的記錄");
    EXPECT_EQ(traditional.caption, u"提示");
    const Message neither = nothingChosenMessage(0x0800);
    EXPECT_EQ(neither.text, u"Can not find record");
    EXPECT_EQ(neither.caption, u"Notice");
}

TEST(CharInfo, CodeLinesOfFullAndShortCodes)
{
    // A trailing J marks a short code: the digits before it are padded to three columns and
    // followed by (简码), so "1J" gives "1  " and "12J" gives "12 ". A four-digit code is shown as
    // it stands.
    EXPECT_EQ(codeLineText(u'字', slot("1234")), u"字 1234");
    EXPECT_EQ(codeLineText(u'字', slot("1J")), u"字 1  (简码)");
    EXPECT_EQ(codeLineText(u'字', slot("12J")), u"字 12 (简码)");
    EXPECT_EQ(codeLineText(u'字', slot("123J")), u"字 123 (简码)");
    // Bytes 4 and 5 are not part of a character's code.
    EXPECT_EQ(codeLineText(u'字', slot("1234J9")), u"字 1234");
    // A missing digit stays as the slot has it.
    EXPECT_EQ(codeLineText(u'字', slot("1 34")), u"字 1 34");
}

TEST(CharInfo, TheWholeText)
{
    // The layout traced from this expectation: a two-space indent, the stroke line, the structure
    // line, an empty line, one line per slot, then a closing "\n  \n  ".
    const CodeSlot two[] = {slot("12J"), slot("1234")};
    EXPECT_EQ(charInfoText(u'字', 9, structureName(0x21), two),
              u"  笔画数: 9\n  结构 : 左右\n\n  字 12 (简码)\n  字 1234\n  \n  ");

    const CodeSlot four[] = {slot("1J"), slot("12J"), slot("123J"), slot("1234")};
    EXPECT_EQ(charInfoText(u'凶', 4, structureName(0x47), four),
              u"  笔画数: 4\n  结构 : 左下开口\n\n  凶 1  (简码)\n  凶 12 (简码)\n  凶 123 (简码)\n  凶 1234\n  \n  ");
    // With no slots, only the heading lines and the closing part remain.
    EXPECT_EQ(charInfoText(u'字', 0, structureName(0xFF), {}), u"  笔画数: 0\n  结构 : 所有\n\n  \n  ");
    // A structure that no entry names ends its line after the colon.
    EXPECT_EQ(charInfoText(u'字', 12, structureName(0x99), {}), u"  笔画数: 12\n  结构 : \n\n  \n  ");
}

TEST(CharInfo, TheLongestTextIsComposedWhole)
{
    // Ten short codes of three digits and a three-digit stroke count give the longest text. Its 14
    // newlines are the three heading lines, one per slot and the closing one, which holds only
    // with ten slots.
    std::vector<CodeSlot> ten(MaxCodeSlots, slot("123J"));
    const std::u16string text = charInfoText(u'字', 100, structureName(0x48), ten);
    EXPECT_EQ(text.size(), 159u);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 14);
    EXPECT_TRUE(text.ends_with(u"字 123 (简码)\n  \n  "));
}

TEST(NameTables, StructureNamesAndTheirCodes)
{
    // structureName returns an empty string for any code that has no entry, negative ones
    // included.
    EXPECT_EQ(structureName(0xFF), u"所有");
    EXPECT_EQ(structureName(0x47), u"左下开口");
    EXPECT_EQ(structureName(0x49), u"右下开口");
    EXPECT_EQ(structureName(0x12), u"");
    EXPECT_EQ(structureName(-1), u"");
    // Each related list begins with its own structure's code.
    for (size_t k = 1; k < StructureCount; ++k) EXPECT_EQ(RelatedStructureLists[RelatedStructures[k]], StructureCodes[k]) << k;
    // Entry 0 is left out of the loop above: its related list begins with 0, not with its own
    // code.
    EXPECT_EQ(RelatedStructureLists[RelatedStructures[0]], 0);
    EXPECT_EQ(std::u16string_view(TraditionalStructureNames[6]), u"全包圍");
    EXPECT_EQ(std::u16string_view(EnglishStructureNames[3]), u"Left, middle and right");
}

TEST(NameTables, CopiesInEightBitAndWideText)
{
    // The GBK and Big5 copies are byte strings; the English and wide copies carry the same names.
    // Structure tables have StructureCount entries, corner tables 12 and the stroke table 37.
    const NameTableCopies copies = makeNameTableCopies();
    ASSERT_EQ(copies.structureNamesGbk.size(), StructureCount);
    EXPECT_EQ(copies.structureNamesGbk[1], "\xB6\xC0\xCC\xE5");  // 独体
    ASSERT_EQ(copies.traditionalStructureNamesBig5.size(), StructureCount);
    EXPECT_EQ(copies.traditionalStructureNamesBig5[0], "\xA9\xD2\xA6\xB3");  // 所有
    EXPECT_EQ(copies.englishStructureNames[12], "Bottom-right open");
    ASSERT_EQ(copies.cornerShapesGbk.size(), 12u);
    EXPECT_EQ(copies.cornerShapesGbk[1], "\xCE\xDE");  // 无
    EXPECT_EQ(copies.cornerShapesGbk[3], "\xBA\xE1(1)");  // 横(1)
    ASSERT_EQ(copies.traditionalCornerShapesBig5.size(), 12u);
    EXPECT_EQ(copies.traditionalCornerShapesBig5[1], "\xB5\x4C");  // 無
    const std::vector<std::u16string> corners = {u"All",    u"Null",   u"撇或左勾(0)", u"橫(1)",   u"豎(2)",  u"點或捺(3)",
                                                 u"叉(4)",  u"插(5)",  u"方塊(6)",    u"角或右勾(7)", u"八(8)", u"小(9)"};
    EXPECT_EQ(copies.cornerShapesWide, corners);
    // Entry 33 reads "33" but entry 36 reads "48", so index and stroke count part ways after 33.
    // This is why the corner query reads the stroke text and not its index.
    ASSERT_EQ(copies.strokeCountsWide.size(), 37u);
    EXPECT_EQ(copies.strokeCountsWide[0], u"All");
    EXPECT_EQ(copies.strokeCountsWide[33], u"33");
    EXPECT_EQ(copies.strokeCountsWide[36], u"48");
}
