// The sample data's content rules: pinyin spelling and sound names, codes, character sets,
// frequency, structures.
#include <gtest/gtest.h>
#include <platform/codepage.h>

#include "model/characters.h"
#include "model/dictionary.h"
#include "model/pinyin.h"
#include "model/words.h"

using namespace zuvdata;

namespace {

// A syllable from its letters (ü written v) and its tone, 5 for the neutral tone.
Syllable syl(const char* letters, int tone) { return {letters, tone}; }

}  // namespace

// CC-CEDICT numbers tones and writes ü as "u:", Unihan marks tones; both must give the same
// letters: "lu:4" and "lǜ" give "lv", "Bei3" is folded to "bei", and "de5" and the unmarked "de"
// both give tone 5.
TEST(Pinyin, SourcesSpellingsParseToTheSameSyllable)
{
    struct Case {
        const char* numbered;
        const char* marked;
        Syllable syllable;
    } cases[] = {
        {"xue2", "xué", syl("xue", 2)},    {"lu:4", "lǜ", syl("lv", 4)},      {"nu:e4", "nüè", syl("nve", 4)},
        {"Bei3", "běi", syl("bei", 3)},    {"de5", "de", syl("de", 5)},       {"zhuang4", "zhuàng", syl("zhuang", 4)},
        {"ju1", "jū", syl("ju", 1)},       {"er2", "ér", syl("er", 2)},       {"you3", "yǒu", syl("you", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseNumberedSyllable(c.numbered), c.syllable) << c.numbered;
        EXPECT_EQ(parseMarkedSyllable(c.marked), c.syllable) << c.marked;
    }
    // The numbered spelling with ü itself, as espeak-ng's voice takes it.
    EXPECT_EQ(parseNumberedSyllable("lü4"), syl("lv", 4));
    EXPECT_EQ(parseNumberedSyllable("nüe4"), syl("nve", 4));
    // Rejected: no tone digit, tone 6, a letter with no vowel or tone, and a mark that is not one
    // of the tone marks.
    EXPECT_FALSE(parseNumberedSyllable("xue"));
    EXPECT_FALSE(parseNumberedSyllable("xue6"));
    EXPECT_FALSE(parseNumberedSyllable("A"));
    EXPECT_FALSE(parseMarkedSyllable("xuḗ"));
}

// One syllable, three spellings: the marked form; the sound name, where the neutral tone has no
// digit and "lve" is spelled "lue" while "lv" stays; and the spoken text, where v becomes ü and
// the neutral tone is 5.
TEST(Pinyin, MarksSoundNamesAndSpokenTexts)
{
    struct Case {
        Syllable s;
        const char16_t* marked;
        const char* sound;
        const char* spoken;
    } cases[] = {
        {syl("xue", 2), u"xué", "xue2", "xue2"},    {syl("lv", 4), u"lǜ", "lv4", "lü4"},
        {syl("lve", 4), u"lüè", "lue4", "lüe4"},    {syl("de", 5), u"de", "de", "de5"},
        {syl("gou", 3), u"gǒu", "gou3", "gou3"},    {syl("liu", 2), u"liú", "liu2", "liu2"},
        {syl("gui", 4), u"guì", "gui4", "gui4"},    {syl("shuang", 1), u"shuāng", "shuang1", "shuang1"},
        {syl("r", 5), u"r", "r", "r5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markedSyllable(c.s), c.marked) << c.sound;
        EXPECT_EQ(soundName(c.s), c.sound);
        EXPECT_EQ(spokenSyllable(c.s), c.spoken);
    }
}

TEST(Pinyin, InitialsAndTonedFinalsFillTheMapAndSplitEverySyllable)
{
    // finals[0] is ā and finals[4] the unmarked a, tone 1 and the neutral form of one final; each
    // final must encode in GBK with no replacement character and in at most 11 bytes.
    EXPECT_EQ(pinyinInitials().size(), 23u);
    auto finals = tonedFinals();
    ASSERT_EQ(finals.size(), 175u);
    EXPECT_EQ(finals[0], u"ā");
    EXPECT_EQ(finals[4], u"a");
    for (const std::u16string& f : finals) {
        bool usedDefault = false;
        std::string gbk = platform::fromUtf16(f, platform::CodePageGbk, &usedDefault);
        EXPECT_FALSE(usedDefault);
        EXPECT_LE(gbk.size(), 11u);
    }
    // zh before z; an initial alone; a final alone; y and w as initials
    auto zhuang = splitSyllable(syl("zhuang", 4));
    ASSERT_TRUE(zhuang);
    EXPECT_EQ(pinyinInitials()[zhuang->initial - 1], "zh");
    EXPECT_EQ(finals[zhuang->final - 1], u"uàng");
    auto r = splitSyllable(syl("r", 5));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->final, 0);
    auto er = splitSyllable(syl("er", 2));
    ASSERT_TRUE(er);
    EXPECT_EQ(er->initial, 0);
    EXPECT_EQ(finals[er->final - 1], u"ér");
    auto yue = splitSyllable(syl("yue", 4));
    ASSERT_TRUE(yue);
    EXPECT_EQ(pinyinInitials()[yue->initial - 1], "y");
    // "ng" and "hm" have no split, and give nullopt.
    EXPECT_FALSE(splitSyllable(syl("ng", 2)));
    EXPECT_FALSE(splitSyllable(syl("hm", 5)));
}

TEST(WordCodes, TakeCornersByTheWordsLength)
{
    // Two characters take three digits each (324 + 171); three take two each (12 + 56 + 90); four
    // take two, two, one, one (12 + 56 + 9 + 3); five take one from the first four and two from
    // the last (1 + 5 + 9 + 3 + 78); six take one each; one character has no word code.
    EXPECT_EQ(wordCode({"3240", "1712"}), "324171");
    EXPECT_EQ(wordCode({"1234", "5678", "9012"}), "125690");
    EXPECT_EQ(wordCode({"1234", "5678", "9012", "3456"}), "125693");
    EXPECT_EQ(wordCode({"1234", "5678", "9012", "3456", "7890"}), "159378");
    EXPECT_EQ(wordCode({"1000", "2000", "3000", "4000", "5000", "6000"}), "123456");
    EXPECT_EQ(wordCode({"1234"}), "");
    // every combination, the first character's codes outermost, repeats dropped, at most four
    EXPECT_EQ(wordCodes({{"3240", "9040"}, {"1712"}}), (std::vector<std::string>{"324171", "904171"}));
    // "1110" and "1119" share their first three digits, as do "2220" and "2221", so all four
    // combinations give "111222", kept once.
    EXPECT_EQ(wordCodes({{"1110", "1119"}, {"2220", "2221"}}), (std::vector<std::string>{"111222"}));
    // Of the six combinations (3 × 2) the first four are kept, the first character's code changing
    // slowest.
    EXPECT_EQ(wordCodes({{"1000", "2000", "3000"}, {"4000", "5000"}}),
              (std::vector<std::string>{"100400", "100500", "200400", "200500"}));
    // A character with no code leaves no combination.
    EXPECT_TRUE(wordCodes({{"1000"}, {}}).empty());
}

TEST(ShortCodes, EachPrefixGoesToTheMostFrequentSimplifiedCharacter)
{
    Characters cs;
    auto add = [&](char16_t u, std::vector<std::string> codes, uint32_t frequency, uint16_t bits) {
        Character c;
        c.unit = u;
        c.codes = std::move(codes);
        c.frequency = frequency;
        c.setBits = bits;
        cs[u] = c;
    };
    // Prefixes of one to three digits of each code compete: "3" goes to 丁 over 乙 on the tie and
    // over 甲 on frequency, and "30" and "304" to 乙, so 甲 is left with none.
    add(u'甲', {"3040"}, 50, SetGb2312);
    add(u'乙', {"3041", "9040"}, 70, SetGb2312);
    add(u'丙', {"3040"}, 90, SetBig5);    // not simplified: never gets one
    add(u'丁', {"3140"}, 70, SetGb2312);  // ties with 乙 on "3": the lower unit wins
    add(u'不', {"5000", "6000", "7000", "8000"}, 10, SetGb2312);  // 12 prefixes, room for 6
    assignShortCodes(cs);
    // 不 has four codes, so twelve prefixes, but keeps six.
    EXPECT_EQ(cs[u'不'].shortCodes, (std::vector<std::string>{"5", "50", "6", "60", "7", "8"}));
    EXPECT_EQ(cs[u'乙'].shortCodes, (std::vector<std::string>{"30", "304", "9", "90", "904"}));
    EXPECT_EQ(cs[u'丁'].shortCodes, (std::vector<std::string>{"3", "31", "314"}));
    EXPECT_TRUE(cs[u'甲'].shortCodes.empty());
    EXPECT_TRUE(cs[u'丙'].shortCodes.empty());
}

TEST(Frequency, ScoreRanksUnihansClassBeforeWordCount)
{
    // The cases fit (6 − class) × 10,000 + min(word count, 9,999), class 0 adding nothing: 5 ×
    // 10,000 + 12 = 50,012, and class 5 with 20,000 words gives 10,000 + 9,999.
    EXPECT_EQ(frequencyScore(1, 12), 50012u);
    EXPECT_EQ(frequencyScore(5, 20000), 19999u);
    EXPECT_EQ(frequencyScore(0, 300), 300u);
    // Any word count in class 3 stays below class 2: 39,999 < 40,000.
    EXPECT_GT(frequencyScore(2, 0), frequencyScore(3, 9999));
}

TEST(Structure, GuessedFromTheRadical)
{
    struct Case {
        int radical, residual, strokes;
        uint8_t structure;
    } cases[] = {
        {39, 0, 3, 0x11},  {1, 3, 4, 0x11},  {2, 3, 4, 0x11},   {85, 5, 8, 0x21},  {140, 4, 7, 0x31},
        {40, 3, 6, 0x31},  {31, 5, 8, 0x41}, {162, 4, 7, 0x48}, {53, 5, 8, 0x49},  {169, 4, 7, 0x45},
        {17, 3, 5, 0x44},  {20, 3, 5, 0x47}, {22, 3, 5, 0x43},
    };
    // Each case is radical number, residual strokes, total strokes and the structure byte
    // expected; a failure names the radical.
    for (const Case& c : cases) EXPECT_EQ(guessStructure(c.radical, c.residual, c.strokes), c.structure) << c.radical;
}

TEST(Characters, SetBitsReadingsAndAlternatesFollowUnihan)
{
    Unihan u;
    auto add = [&](char16_t unit, UnihanCharacter c) {
        // Every entry gets a stroke count and a radical, which parseUnihan requires of each
        // character it keeps.
        c.totalStrokes = c.totalStrokes.value_or(8);
        if (!c.radical) c.radical = 39;
        u.characters[unit] = c;
    };
    UnihanCharacter xue;  // 学: simplified form of 學
    xue.mandarin = {"xué"};
    xue.fourCorner = {"3240", "9040"};
    xue.inGb2312 = true;
    xue.traditionalVariants = {u'學'};
    add(u'学', xue);
    UnihanCharacter xueT;  // 學: traditional only
    xueT.mandarin = {"xué"};
    xueT.fourCorner = {"7740"};
    xueT.inBig5 = true;
    xueT.simplifiedVariants = {u'学'};
    add(u'學', xueT);
    UnihanCharacter di;  // 地: PRC and Taiwan readings differ
    di.mandarin = {"de", "dì"};
    di.inGb2312 = di.inBig5 = true;
    add(u'地', di);
    UnihanCharacter rare;  // no set, reading from kHanyuPinyin
    rare.hanyuPinyin = {"lǔ", "xī"};
    add(u'\x3400', rare);

    std::vector<CedictEntry> words{{u"學習", u"学习", "xue2 xi2", {"to learn"}}, {u"學", u"学", "xue2", {}}};
    Characters cs = buildCharacters(u, words);
    // 学 is in GB2312 and has a traditional variant, so it is also marked simplified-only; 學 has a
    // simplified variant and is only in Big5, so it is traditional-only.
    EXPECT_EQ(cs[u'学'].setBits, SetGb2312 | SimplifiedOnly);
    EXPECT_EQ(cs[u'學'].setBits, SetBig5);
    EXPECT_TRUE(cs[u'學'].traditionalOnly);
    EXPECT_EQ(cs[u'学'].traditionalForms, std::vector<char16_t>{u'學'});
    EXPECT_EQ(cs[u'地'].setBits, SetGb2312 | SetBig5);
    // kMandarin lists the PRC reading first: "de" (neutral, tone 5) is the reading and Taiwan's
    // "dì" the alternate.
    EXPECT_EQ(cs[u'地'].reading, syl("de", 5));
    EXPECT_EQ(cs[u'地'].alternateReading, syl("di", 4));
    EXPECT_FALSE(cs[u'学'].alternateReading);
    EXPECT_EQ(cs[u'\x3400'].setBits, SetOther);
    // With no kMandarin the first kHanyuPinyin reading, "lǔ", is taken; with no set bit the
    // character is SetOther.
    EXPECT_EQ(cs[u'\x3400'].reading, syl("lu", 3));
    // Words are counted by their simplified text: 学 is in 学习 and 学, 學 in none.
    EXPECT_EQ(cs[u'学'].wordCount, 2u);
    EXPECT_EQ(cs[u'學'].wordCount, 0u);
    // With no other simplified character competing, 学 takes every prefix of 3240 and 9040.
    EXPECT_EQ(cs[u'学'].shortCodes, (std::vector<std::string>{"3", "32", "324", "9", "90", "904"}));
}

TEST(Words, CodedWordsNeedCodesForEveryCharacterAndOneSyllableEach)
{
    Characters cs;
    for (auto [u, code] : {std::pair{u'学', "3240"}, {u'习', "1712"}, {u'生', "2510"}}) {
        cs[u].unit = u;
        cs[u].codes = {code};
    }
    cs[u'们'].unit = u'们';  // no code
    // 学们 has no code for 们, 学习生 has three characters but two syllables, AA制 has letters, and 班, 活
    // and 好 have no codes, so only 学习 and 学生 can be coded.
    std::vector<CedictEntry> entries{
        {u"學習", u"学习", "Xue2 xi2", {"a name"}},
        {u"學習", u"学习", "xue2 xi2", {"to learn"}},  // the common reading wins over a name
        {u"學生", u"学生", "xue2 sheng5", {"student"}},
        {u"們", u"学们", "xue2 men5", {}},              // a character without a code
        {u"學", u"学习生", "xue2 xi2", {}},             // syllables do not match the text
        {u"AA制", u"AA制", "A A zhi4", {}},
        {u"學習班", u"学习班", "xue2 xi2 ban1", {}},                 // built on 学习
        {u"學習生活", u"学习生活", "xue2 xi2 sheng1 huo2", {}},      // built on 学习
        {u"好學生", u"好学生", "hao3 xue2 sheng1", {}},               // built on 学生
    };
    Words w = buildWords(entries, cs);
    ASSERT_EQ(w.coded.size(), 2u);
    EXPECT_EQ(w.coded[0].text, u"学习");
    EXPECT_EQ(w.coded[0].definitions, std::vector<std::string>{"to learn"});
    // 324 from 3240 and 171 from 1712.
    EXPECT_EQ(w.coded[0].codes, std::vector<std::string>{"324171"});
    EXPECT_EQ(w.coded[1].text, u"学生");
    EXPECT_EQ(w.coded[1].syllables, (std::vector<Syllable>{syl("xue", 2), syl("sheng", 5)}));
    // its usefulness: how many other entries hold it (学习生, 学习班, 学习生活 hold 学习)
    EXPECT_EQ(w.coded[0].containedIn, 3u);
    // Only 好学生 holds 学生.
    EXPECT_EQ(w.coded[1].containedIn, 1u);
    // the reading table holds both scripts' forms of every word with one syllable per unit
    std::vector<std::u16string> readings;
    for (const ReadingWord& r : w.readings) readings.push_back(r.text);
    // The list is in code unit order (好 U+597D, 学 U+5B66, 學 U+5B78) and holds 学们, which has no
    // code, but no entry whose syllables fail to match its text, such as 学习生, 們 or AA制.
    EXPECT_EQ(readings, (std::vector<std::u16string>{u"好学生", u"好學生", u"学习", u"学习班", u"学习生活", u"学们", u"学生",
                                                     u"學生", u"學習", u"學習班", u"學習生活"}));
}

TEST(Dictionary, DefinitionsAreJoinedAndCutAtAWholeDefinition)
{
    // Joined with "; "; at 20 the third would make 27 characters, so the cut falls after "to
    // study" at 18.
    EXPECT_EQ(joinDefinitions({"to learn", "to study", "science"}, 100), u"to learn; to study; science");
    EXPECT_EQ(joinDefinitions({"to learn", "to study", "science"}, 20), u"to learn; to study");
    // A single definition longer than the limit is cut inside it, to the first 6 characters.
    EXPECT_EQ(joinDefinitions({"a very long definition"}, 6), u"a very");
    EXPECT_EQ(joinDefinitions({}, 6), u"");
}
