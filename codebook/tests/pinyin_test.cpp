// PYCode: the word-pinyin table, spelling per character, the special readings that
// FindSrmFromCi plants, and the map.txt spellings; each scenario in a fresh process.
#include <cstring>
#include <memory>

#include "kodrin_fixture.h"

namespace kodrintest {
namespace {

// Initial and final numbers of minimalCodeBook's map.
enum Initial : uint8_t { G = 9, X = 14, Zh = 15, Ch = 16, R = 18, C = 20, W = 23 };
enum Final : uint8_t { Ong = 1, Uo = 2, Ing = 3, Ei2 = 4, En = 6, Ang = 7, A3 = 8 };

const cb::SpecialReading SecondOnly{0x2, {{Ch, Ang}}};                        // 中国人: 国 reads cháng
const cb::SpecialReading AroundNonCharacter{0x6, {{G, A3}, {C, Ang}}};        // positions 1 and 2
const cb::SpecialReading PastTheMask{0x80000000u, {{G, Uo}}};                // position 31

uint32_t readingOffset(size_t index)
{
    return cb::writeCiPinyinBook({SecondOnly, AroundNonCharacter, PastTheMask}).offsets[index];
}

cb::CodeBook pinyinBook()
{
    cb::CodeBook book = minimalCodeBook();
    auto add = [&](char16_t hz, uint8_t initial, uint8_t final) {
        book.characters.records.push_back({.hanzi = hz, .pyInitial = initial, .pyFinal = final});
    };
    add(u'中', Zh, Ong);
    add(u'国', G, Uo);
    add(u'人', R, En);
    add(u'行', X, Ing);
    add(u'为', W, Ei2);
    add(u'丁', 0, 0);
    // Syllables: 1 zhōng, 2 guó, 3 xíng, 4 wěi, 5 rén.
    book.wordReadings = {{u"中国", {1, 2}}, {u"行为", {3, 4}}, {u"人", {5}}};
    book.words = {{u"中国", {"111111"}, std::nullopt},
                  {u"中国人", {"222222"}, SecondOnly},
                  {u"丁丁", {}, AroundNonCharacter},
                  {u"人人", {}, PastTheMask}};
    return book;
}

// PYCode's output appended behind `before`, in a generous zeroed buffer. text is passed as it
// stands: callers give a text of more than one unit zeros or an offset behind its terminator.
std::string pinyinOf(const Kodrin& k, const char16_t* text, std::string_view before = {})
{
    char out[1024] = {};
    std::copy(before.begin(), before.end(), out);
    EXPECT_EQ(k.PYCode(text, out), 1);
    return out;
}

// A text with a 32-bit value planted behind its terminator.
std::vector<char16_t> withOffset(std::u16string_view text, uint32_t offset)
{
    std::vector<char16_t> units(text.begin(), text.end());
    units.push_back(0);
    units.push_back(static_cast<char16_t>(offset));
    units.push_back(static_cast<char16_t>(offset >> 16));
    return units;
}

// The pinyin of a text with zeros behind its terminator.
std::string pinyin(const Kodrin& k, std::u16string_view text, std::string_view before = {})
{
    return pinyinOf(k, withOffset(text, 0).data(), before);
}

TEST(KodrinPinyin, TableWordsAndCharacterSpelling)
{
    CodeBookDir dir;
    dir.write(pinyinBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        EXPECT_EQ(pinyin(k, u"中国"), gbk("zhōng guó "));
        EXPECT_EQ(pinyin(k, u"中国"), "zh\xA8\xADng gu\xA8\xAE ");
        EXPECT_EQ(pinyin(k, u"中国人"), gbk("zhōng guó rén "));  // only begins with a table word
        EXPECT_EQ(pinyin(k, u"国中"), gbk("guó zhōng "));
        EXPECT_EQ(pinyin(k, u"人"), gbk("rén "));                 // a table word of one unit
        EXPECT_EQ(pinyin(k, u"丁"), " ");                          // no pinyin in its record
        EXPECT_EQ(pinyin(k, u"丁中"), gbk(" zhōng "));
        EXPECT_EQ(pinyin(k, u"A"), "  ");
        EXPECT_EQ(pinyin(k, u"中A国"), gbk("zhōng   guó "));
        EXPECT_EQ(pinyin(k, u"\x9FF0"), "  ");
        EXPECT_EQ(pinyin(k, u"", "ab"), "ab");
        EXPECT_EQ(pinyin(k, u"中", "x "), gbk("x zhōng "));
        EXPECT_EQ(pinyin(k, u"中国", "x "), gbk("x zhōng guó "));
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinPinyin, XingweiGetsItsAcute)
{
    CodeBookDir dir;
    dir.write(pinyinBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        // wěi as stored (w A8 A7 i) becomes wéi (w A8 A6 i).
        EXPECT_EQ(pinyin(k, u"行为"), "x\xA8\xAAng w\xA8\xA6i ");
        EXPECT_EQ(pinyin(k, u"行为", "ab"), "abx\xA8\xAAng w\xA8\xA6i ");
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinPinyin, SpecialReadingsPlantedByTheWordLookup)
{
    CodeBookDir dir;
    dir.write(pinyinBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        CodeList codes;
        int32_t matched = 0, count = 0;

        char16_t word[16] = u"中国人民";
        ASSERT_EQ(k.FindSrmFromCi(word, codes.slots, &matched, &count), 1);
        EXPECT_EQ(pinyinOf(k, word), gbk("zhōng cháng rén "));  // only bit 1: the second takes the pair

        // A table word keeps the table's syllables whatever stands behind it.
        char16_t tableWord[16] = u"中国";
        ASSERT_EQ(k.FindSrmFromCi(tableWord, codes.slots, &matched, &count), 1);
        EXPECT_EQ(pinyinOf(k, tableWord), gbk("zhōng guó "));
        const std::vector<char16_t> planted = withOffset(u"中国", readingOffset(0));
        EXPECT_EQ(pinyinOf(k, planted.data()), gbk("zhōng guó "));

        // A unit that is no character takes two blanks and still uses up its pair.
        const std::vector<char16_t> gap = withOffset(u"中A国", readingOffset(1));
        EXPECT_EQ(pinyinOf(k, gap.data()), gbk("zhōng   cáng "));

        // The mask covers positions 0 to 31; behind them each character reads as its own.
        const std::vector<char16_t> longText = withOffset(std::u16string(33, u'中'), readingOffset(2));
        std::string expected;
        for (int i = 0; i < 31; ++i) expected += gbk("zhōng ");
        expected += gbk("guó zhōng ");
        EXPECT_EQ(pinyinOf(k, longText.data()), expected);

        // An offset outside vaxiCPY.mpy gives no special readings.
        const std::vector<char16_t> outside = withOffset(u"中国人", 0x7FFFFFF0);
        EXPECT_EQ(pinyinOf(k, outside.data()), gbk("zhōng guó rén "));
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinPinyin, OneUnitTextIsReadOnlyUpToItsTerminator)
{
    CodeBookDir dir;
    dir.write(pinyinBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        // Exactly two units: under AddressSanitizer a read behind them would fail the run.
        const std::unique_ptr<char16_t[]> text(new char16_t[2]{u'中', 0});
        EXPECT_EQ(pinyinOf(k, text.get()), gbk("zhōng "));
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinPinyin, MapLinesKeepTheirBytesUpToTheSlotSize)
{
    CodeBookDir dir;
    cb::CodeBook book = pinyinBook();
    book.initials[Zh - 1] = "zh\r";              // a CR before the LF stays part of the text
    book.initials[G - 1] = "gggggg";            // longer than an initial's 4 bytes
    book.finals[Ong - 1] = "ongongongongong";   // longer than a final's 11 bytes
    book.finals.resize(Uo);                     // the map ends with the final uó
    dir.write(book);
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        EXPECT_EQ(pinyin(k, u"中丁"), "zh\rongongongon  ");
        EXPECT_EQ(pinyin(k, u"国人"), gbk("gggguó r "));  // 人's final lies past the map's end
    });
    EXPECT_CHILD_OK(r);
}

}  // namespace
}  // namespace kodrintest
