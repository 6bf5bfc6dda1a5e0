// FindSrmFromCi: the longest word at the start of a text with its codes, the user dictionary's
// words, and what is planted behind the word; each scenario in a fresh process.
#include <cstring>

#include "kodrin_fixture.h"

namespace kodrintest {
namespace {

using Codes = std::vector<std::string>;

const cb::SpecialReading ZhongguoReading{0x2, {{9, 2}}};
const cb::SpecialReading ZhongguorenReading{0x4, {{18, 6}}};

// Offsets of the readings in vaxiCPY.mpy, in the order of the words that carry them.
uint32_t readingOffset(size_t index)
{
    return cb::writeCiPinyinBook({ZhongguoReading, ZhongguorenReading}).offsets[index];
}

cb::CodeBook wordBook()
{
    cb::CodeBook book = minimalCodeBook();
    book.words = {
        {u"中国", {"123456", "1234"}, ZhongguoReading},
        {u"中国人", {"654321"}, ZhongguorenReading},
        {u"中", {"12J456"}, std::nullopt},
        {u"中国人", {}, std::nullopt},  // a second entry of the same length: the first keeps the offset
        {u"丙丁", {}, std::nullopt},     // in the word book, without codes
    };
    return book;
}

// A text in a buffer of 40 units: the text, then sentinel units.
struct Text {
    char16_t units[40];
    explicit Text(std::u16string_view text)
    {
        std::fill(std::begin(units), std::end(units), char16_t(0x7777));
        std::copy(text.begin(), text.end(), units);
        units[text.size()] = 0;
    }
    uint32_t offsetBehind(size_t length) const
    {
        uint32_t v;
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(units) + 2 * length + 2, 4);
        return v;
    }
};

struct CiAnswer {
    uint8_t found = 0;
    int32_t matched = -5, count = -5;
    Codes codes;
};

CiAnswer lookup(const Kodrin& k, Text& text)
{
    CiAnswer a;
    CodeList list;
    a.found = k.FindSrmFromCi(text.units, list.slots, &a.matched, &a.count);
    if (a.found) a.codes = list.texts(a.count);
    EXPECT_TRUE(list.sentinelsIntact());
    return a;
}

TEST(KodrinCiLookup, LongestBookWordWithItsCodesAndOffset)
{
    CodeBookDir dir;
    dir.write(wordBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        Text exact(u"中国人");
        CiAnswer a = lookup(k, exact);
        EXPECT_EQ(a.found, 1);
        EXPECT_EQ(a.matched, 3);
        EXPECT_EQ(a.codes, Codes{"654321"});
        EXPECT_EQ(exact.units[3], 0);
        EXPECT_EQ(exact.offsetBehind(3), readingOffset(1));
        EXPECT_EQ(exact.units[6], 0x7777);

        Text longer(u"中国人民万岁");
        a = lookup(k, longer);
        EXPECT_EQ(a.matched, 3);
        EXPECT_EQ(std::u16string(longer.units), u"中国人");
        EXPECT_EQ(longer.offsetBehind(3), readingOffset(1));
        EXPECT_EQ(longer.units[6], 0);  // the text's own terminator, untouched

        Text two(u"中国");
        a = lookup(k, two);
        EXPECT_EQ(a.matched, 2);
        EXPECT_EQ(a.codes, (Codes{"1234  ", "123456"}));
        EXPECT_EQ(two.offsetBehind(2), readingOffset(0));

        Text one(u"中华");
        a = lookup(k, one);
        EXPECT_EQ(a.matched, 1);
        EXPECT_EQ(a.codes, Codes{"12 456"});  // the nibble 0xE is a blank
        EXPECT_EQ(one.units[1], 0);
        EXPECT_EQ(one.offsetBehind(1), 0u);
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCiLookup, NoWordOrNoCodesLeavesTheTextAlone)
{
    CodeBookDir dir;
    dir.write(wordBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        for (std::u16string_view text : {u"", u"丙丁", u"A中国", u"国中", u"\x9FF0中"}) {
            Text t(text);
            Text before = t;
            EXPECT_EQ(lookup(k, t).found, 0);
            EXPECT_TRUE(std::equal(std::begin(t.units), std::end(t.units), before.units));
        }
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCiLookup, EmptyTablesFindNothing)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        Text t(u"中国");
        EXPECT_EQ(lookup(k, t).found, 0);
    });
    EXPECT_CHILD_OK(r);
}

std::string narrow(std::u16string_view word) { return cb::narrowWord(word, 936); }

TEST(KodrinCiLookup, UserDictionaryAddsCodesAndLongerWords)
{
    CodeBookDir dir;
    dir.write(wordBook());
    dir.writeUserDictionary(SimplifiedFolder, {
                                                  {"777777", narrow(u"中国人民")},
                                                  {"654321", narrow(u"中国人")},  // the book has this code
                                                  {"765432", narrow(u"中国人")},
                                                  {"111111", narrow(u"大学生活")},
                                                  {"222222", narrow(u"大学生")},
                                                  {"333333", narrow(u"大学生活")},
                                                  {"444444", narrow(u"小说")},
                                                  {"555555", narrow(u"小说家")},
                                                  {"666666", narrow(u"丙")},
                                                  {"88888", narrow(u"丁戊")},
                                                  {"999999", cb::wideWord(u"中国人民")},
                                              });
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        Text longer(u"中国人民万岁");
        CiAnswer a = lookup(k, longer);
        EXPECT_EQ(a.matched, 4);
        EXPECT_EQ(a.codes, Codes{"777777"});
        EXPECT_EQ(longer.units[4], 0);
        EXPECT_EQ(longer.offsetBehind(4), 0u);

        Text same(u"中国人");
        a = lookup(k, same);
        EXPECT_EQ(a.matched, 3);
        EXPECT_EQ(a.codes, (Codes{"654321", "765432"}));
        EXPECT_EQ(same.offsetBehind(3), readingOffset(1));

        Text between(u"大学生活动");
        a = lookup(k, between);
        EXPECT_EQ(a.matched, 4);
        EXPECT_EQ(a.codes, (Codes{"111111", "333333"}));

        Text shorterFirst(u"小说家们");
        a = lookup(k, shorterFirst);
        EXPECT_EQ(a.matched, 3);
        EXPECT_EQ(a.codes, Codes{"555555"});

        Text oneCharacter(u"丙戊");
        EXPECT_EQ(lookup(k, oneCharacter).found, 0);
        Text twoCharacters(u"丁戊己");
        a = lookup(k, twoCharacters);
        EXPECT_EQ(a.matched, 2);
        EXPECT_EQ(a.codes, Codes{"88888 "});

        // A text whose ANSI form runs past 50 bytes is compared on its first 50.
        Text longText(u"中国人民" + std::u16string(30, u'中'));
        a = lookup(k, longText);
        EXPECT_EQ(a.matched, 4);
        EXPECT_EQ(a.codes, Codes{"777777"});

        // Tradion 0: the ISO dictionary, words as UTF-16.
        k.setTradion(0);
        Text wide(u"中国人民万岁");
        a = lookup(k, wide);
        EXPECT_EQ(a.matched, 4);
        EXPECT_EQ(a.codes, Codes{"999999"});
    });
    EXPECT_CHILD_OK(r);
}

// A user word padded with NUL bytes reaches past the text's end: it never matches, in either
// form, and the text stays as it was.
TEST(KodrinCiLookup, AUserWordPaddedWithNulsDoesNotMatchPastTheTextsEnd)
{
    CodeBookDir dir;
    dir.write(wordBook());
    const std::string twoNuls(2, '\0');
    dir.writeUserDictionary(SimplifiedFolder, {{"777777", narrow(u"丙") + twoNuls},
                                               {"888888", cb::wideWord(u"丙") + twoNuls}});
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        for (int tradion : {1, 0}) {
            k.setTradion(tradion);
            Text t(u"丙");
            const Text before = t;
            EXPECT_EQ(lookup(k, t).found, 0) << tradion;
            EXPECT_TRUE(std::equal(std::begin(t.units), std::end(t.units), before.units)) << tradion;
        }
    });
    EXPECT_CHILD_OK(r);
}

TEST(KodrinCiLookup, NoSlotBeyondTheTenth)
{
    CodeBookDir dir;
    cb::CodeBook book = wordBook();
    cb::Word many{u"大学", {}, std::nullopt};
    for (int i = 0; i < 12; ++i) many.codes.push_back(std::to_string(100000 + i));
    book.words.push_back(many);
    dir.write(book);
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        Text t(u"大学");
        const CiAnswer a = lookup(k, t);  // lookup checks the slots behind the tenth
        EXPECT_EQ(a.count, 10);
        EXPECT_EQ(a.codes.front(), "100000");
    });
    EXPECT_CHILD_OK(r);
}

// Buckets that do not fit: the word book's slot entry pointing outside, a cisrm.dat bucket larger
// than the buffer, and one that the file no longer holds. That word then has no codes.
TEST(KodrinCiLookup, BucketsOutsideTheirFilesAreRefused)
{
    CodeBookDir dir;
    cb::CodeBook book = wordBook();
    cb::Word huge{u"天天", {}, std::nullopt};
    for (int i = 0; i < 8900; ++i) huge.codes.push_back("123456");  // 71,200 bytes
    book.words.push_back(huge);
    book.words.push_back({u"龙龙", {"123456"}, std::nullopt});
    dir.write(book);

    auto files = cb::writeCodeBook(book);
    cb::Bytes& ciBook = files.at("vaxiCi.ntw");
    const size_t entry = cb::BookHeaderSize + 4 * cb::hzSlot(u'中');
    for (int i = 0; i < 4; ++i) ciBook[entry + i] = 0xF0;
    dir.write("vaxiCi.ntw", ciBook);
    cb::Bytes& cisrm = files.at("cisrm.dat");
    cisrm.resize(cisrm.size() - 2);  // the last bucket, 龙's, loses its end
    dir.write("cisrm.dat", cisrm);

    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        for (std::u16string_view text : {u"中国", u"天天", u"龙龙"}) {
            Text t(text);
            EXPECT_EQ(lookup(k, t).found, 0);
        }
    });
    EXPECT_CHILD_OK(r);
}

}  // namespace
}  // namespace kodrintest
