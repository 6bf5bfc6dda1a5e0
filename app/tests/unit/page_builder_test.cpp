// The result page builder on its own: the lines it writes, captured as texts, for small
// dictionaries made by the data writers, with a stand-in code book.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include <platform/codepage.h>

#include "dictionary/dictionary_writers.h"
#include "resultpage/entryfixes.h"
#include "resultpage/pagebuilder.h"

namespace zd = zuvdata::dictionary;
using dictionary::CodeLine;
using dictionary::DictionaryData;

namespace {

const std::u16string Head = u"<html><body>\n";
// Prefix of the sound and picture sources in the expected lines; pinyinLine and the picture line
// join file names straight onto it, so it keeps its closing slash.
const std::u16string ExeDir = u"file:///opt/zuvdex/";
const std::u16string LinkBase = u"https://dict.example";
// Structure names handed to the builder, looked up by structure kind on the dictionary path
// (StructureLeftRight is expected as 左右); the code-book path's 左下开口 in a later test is not among
// them.
const std::vector<std::u16string> ZdNames = {u"未知", u"左右", u"上下", u"左中右", u"上中下",
                                             u"半包围", u"独体", u"框架", u"全包围", u"未知"};
// Section titles; the first test expects header(1, 解释) and header(2, 词语), so a header's digit is
// one more than its title's index here.
const std::vector<std::u16string> Titles = {u"解释", u"词语", u"注意", u"知识窗", u"字谜", u"辨析", u"其他"};

// The stand-in code book's words: a word's codes, and the pinyin of its characters.
const std::map<std::u16string, std::vector<std::string>> WordCodes = {
    {u"挺拔", {"57J425"}}, {u"曲线", {"556222", "556223"}}, {u"校长", {"404717"}}, {u"坊间", {"400770"}},
    {u"学习", {"901173"}},
};
// Each syllable ends in a space, so pyCode turns 挺拔 into "ting3 ba2 ", the line the first test
// expects after the word.
const std::map<char16_t, std::string> Pinyin = {{u'挺', "ting3 "}, {u'拔', "ba2 "}, {u'曲', "qu1 "},
                                                {u'线', "xian4 "}, {u'校', "xiao4 "}, {u'长', "zhang3 "},
                                                {u'坊', "fang1 "}, {u'间', "jian1 "}, {u'学', "xue2 "},
                                                {u'习', "xi2 "}, {u'字', "zi4 "}};
// Every text findSrmFromCi was handed, in order. It is shared by all tests, so tests that compare
// the whole list clear it first, and the others read only back().
std::vector<std::u16string> wordsAskedFor;

// Tries the longest prefix first and shortens one unit at a time down to two: 学习班 misses at 3 and
// matches 学习 at 2. It returns 0 with text untouched when nothing matches.
uint8_t findSrmFromCi(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    wordsAskedFor.emplace_back(text);
    const std::u16string_view whole(text);
    for (size_t length = whole.size(); length >= 2; --length) {
        auto word = WordCodes.find(std::u16string(whole.substr(0, length)));
        if (word == WordCodes.end()) continue;
        // Copies exactly six bytes per code and advances *codeCount without resetting it, so the
        // caller sets the starting count; 曲线 fills two slots.
        for (const std::string& code : word->second) std::memcpy(codes[(*codeCount)++].text, code.data(), 6);
        *matchedLength = static_cast<int32_t>(length);
        // Cuts text after the matched word and then writes a fixed four-byte value after the
        // terminator, so text needs room for the word plus three more units.
        text[length] = 0;
        const int32_t pinyinOffset = 0x4242;
        std::memcpy(text + length + 1, &pinyinOffset, 4);
        return 1;
    }
    return 0;
}

uint8_t pyCode(const char16_t* text, char* out)
{
    std::string pinyin;
    for (; *text; ++text) {
        auto found = Pinyin.find(*text);
        pinyin += found == Pinyin.end() ? "  " : found->second;
    }
    std::strcat(out, pinyin.c_str());
    return 1;
}

// The zd table takes at most its own size in bytes, cutting longer files. The yx image gets
// yx.size()/2 units, so an odd last byte is dropped. Each picture character becomes a TifList
// entry, which makes the builder write the picture line.
DictionaryData dataOf(const zd::DictionaryFiles& files, const std::vector<char16_t>& pictures = {})
{
    DictionaryData data;
    data.PageHead = Head;
    data.ExeDir = ExeDir;
    std::copy_n(files.zd.begin(), std::min(files.zd.size(), sizeof data.ZdTable),
                reinterpret_cast<uint8_t*>(data.ZdTable.data()));
    data.YxImage.emplace(files.yx.size() / 2);
    std::copy_n(files.yx.begin(), data.YxImage->size() * 2, reinterpret_cast<uint8_t*>(data.YxImage->data()));
    for (char16_t c : pictures) data.TifList.push_back({c, 0, 0});
    return data;
}

// A page build as the query leaves it: the character's code line, strokes and structure.
struct Page {
    DictionaryData data;
    CodeLine codeLine;
    std::vector<char16_t> queryBuf;
    std::vector<std::u16string> lines;

    explicit Page(DictionaryData d) : data(std::move(d)) {}

    // Resets codeLine to codes and clears lines on each call, so one Page can build many times.
    // data is kept, so entry corrections made in it last into later builds. Each word of a words
    // section goes through prepareWordCodes with findSrmFromCi, sharing queryBuf and codeLine.
    std::vector<std::u16string> build(std::u16string_view lastQuery, std::u16string_view codes = u" 1234 ",
                                      int32_t strokes = dictionary::NotSupplied,
                                      int32_t structure = dictionary::NotSupplied, KodrinPYCode* py = pyCode)
    {
        codeLine.clear();
        codeLine.append(codes);
        lines.clear();
        resultpage::buildPage({lastQuery, codeLine, strokes, structure}, {data, ZdNames, Titles, LinkBase},
                              {[this](std::u16string_view line) { lines.emplace_back(line); },
                               [this](char16_t* word) {
                                   dictionary::prepareWordCodes(findSrmFromCi, word, queryBuf, codeLine);
                               },
                               py});
        return lines;
    }
};

// The sound argument is the name put in play(...); the code-book path passes the character itself
// there.
std::u16string pinyinLine(std::u16string_view pinyin, std::u16string_view sound)
{
    return u"&nbsp;&nbsp;&nbsp;<span class='styPY'>" + std::u16string(pinyin) + u" <img src='" + ExeDir +
           u"sound.gif' onclick=\"play('" + std::u16string(sound) + u"')\" /></span>";
}

std::u16string wordLine(std::u16string_view word, std::u16string_view codes)
{
    return u"<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<span class='styCIPY'>"
           u"<a href='https://dict.example/dic.htm?ci=" +
           std::u16string(word) + u"' target='_blank'>" + std::u16string(word) +
           u"</a></span>&nbsp;<span class='styZUV'>" + std::u16string(codes) + u"</span>&nbsp;";
}

// The type becomes one character, u'0' + type, so only 0 to 9 give a digit.
std::u16string header(int type, std::u16string_view title)
{
    return u"<br/><br/><br/><span class='styTYPE" + std::u16string(1, static_cast<char16_t>(u'0' + type)) + u"'>" +
           std::u16string(title) + u"</span>";
}

bool contains(const std::vector<std::u16string>& lines, std::u16string_view line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Used as the failure message, one line per written line, so a mismatch shows the whole page.
std::string utf8(const std::vector<std::u16string>& lines)
{
    std::string all;
    for (const auto& line : lines) all += platform::utf16ToUtf8(line) + "\n";
    return all;
}

}  // namespace

TEST(PageBuilder, DictionaryCharacterPageLineByLine)
{
    zd::ZdCharacter ting{u'挺', 9, u'扌', zd::StructureLeftRight, {}};
    ting.entries = {
        {zd::SectionExplanation, u"tǐnɡ", "", u"\uE594直，\uE000硬（12页）", {}},
        // The second entry is a words section, whatever the file says.
        {zd::SectionNote, u"", "", u"挺拔，挺进。", {}},
    };
    // Listing 挺 as a picture gives the tif line before the closing line.
    Page page(dataOf(zd::writeDictionary({ting}), {u'挺'}));
    // The given codes appear unchanged inside the Zuvan line.
    const std::vector<std::u16string> lines = page.build(u"挺", u" 5742 ");
    const std::vector<std::u16string> expected = {
        Head,
        u"<span class='styCHAR'>挺</span>&nbsp;&nbsp;&nbsp;<span class='styBHS'>笔画数：9</span>",
        u"&nbsp;&nbsp;&nbsp;<span class='styBS'>部首：扌</span>&nbsp;&nbsp;&nbsp;<span class='styJG'>结构：左右</span>",
        u"&nbsp;&nbsp;&nbsp;<span class='styZUV'>Zuvan码： 5742 </span>",
        header(1, u"解释"),
        pinyinLine(u"tǐng", u"ting3"),
        u"②直， 硬     ",
        header(2, u"词语"),
        wordLine(u"挺拔", u" 57 425"),
        u"ting3 ba2 ",
        u"<br><img src='file:///opt/zuvdex/tif\\挺.gif' />",
        u"</body></html>",
    };
    // The second build must match the first exactly, which checks that corrections are not applied
    // twice.
    EXPECT_EQ(lines, expected) << utf8(lines);
    // 挺进 has no code: nothing is written for it, and its pinyin is still asked for.
    EXPECT_EQ(wordsAskedFor.back(), u"挺进");

    // The entries were corrected where they stand: the same page again.
    EXPECT_EQ(page.build(u"挺", u" 5742 "), expected);
}

// With no entries the page has five lines: head, character, radical and structure, code, closing.
TEST(PageBuilder, RadicalFuEarAndEmptyEntryList)
{
    zd::ZdCharacter du{u'都', 10, zd::RadicalFuEar, zd::StructureLeftRight, {}};
    Page page(dataOf(zd::writeDictionary({du})));
    const auto lines = page.build(u"都");
    ASSERT_EQ(lines.size(), 5u) << utf8(lines);
    EXPECT_EQ(lines[2],
              u"&nbsp;&nbsp;&nbsp;<span class='styBS'>部首：阝</span>&nbsp;&nbsp;&nbsp;<span class='styJG'>结构：左右</span>");
    EXPECT_EQ(lines[4], u"</body></html>");
}

// storedEntryCount of 2 stops 甲's list before 三. For 乙, 五 carries an explicit fifth field, which
// the messages below treat as another owner; the list stops there, so 六 is not written either.
TEST(PageBuilder, EntriesEndAtTheirCountOrAtAnotherOwner)
{
    zd::ZdCharacter a{u'甲', 5, u'田', zd::StructureSingle, {}};
    a.entries = {{zd::SectionExplanation, u"", "", u"一", {}}, {zd::SectionExplanation, u"", "", u"二", {}},
                 {zd::SectionExplanation, u"", "", u"三", {}}};
    a.storedEntryCount = 2;
    zd::ZdCharacter b{u'乙', 1, u'乙', zd::StructureSingle, {}};
    b.entries = {{zd::SectionExplanation, u"", "", u"四", {}},
                 {zd::SectionExplanation, u"", "", u"五", static_cast<uint16_t>(1)},
                 {zd::SectionExplanation, u"", "", u"六", {}}};
    Page page(dataOf(zd::writeDictionary({a, b})));

    auto lines = page.build(u"甲");
    EXPECT_TRUE(contains(lines, u"二"));
    EXPECT_FALSE(contains(lines, u"三")) << "past entryCount";

    lines = page.build(u"乙");
    EXPECT_TRUE(contains(lines, u"四"));
    EXPECT_FALSE(contains(lines, u"五")) << "an entry of another owner";
    EXPECT_FALSE(contains(lines, u"六")) << "the list ended at the other owner";
}

TEST(PageBuilder, PatchedCharacters)
{
    // 坐's second entry: no header, but its pinyin line and text.
    zd::ZdCharacter zuo{u'坐', 7, u'土', zd::StructureTopBottom, {}};
    zuo.entries = {{zd::SectionExplanation, u"zuò", "zuo4", u"坐下", {}},
                   {zd::SectionNote, u"zuò", "zuo4", u"注意", {}}};
    // 坊: words beginning with 节 are dropped; entries 2 and 3 get their pinyin from the table.
    zd::ZdCharacter fang{u'坊', 7, u'土', zd::StructureLeftRight, {}};
    fang.entries = {{zd::SectionExplanation, u"fānɡ", "", u"街坊", {}},
                    {zd::SectionWords, u"", "", u"节坊，坊间", {}},
                    {zd::SectionExplanation, u"xx", "xx9", u"二", {}},
                    {zd::SectionExplanation, u"", "", u"三", {}}};
    // 校: a word beginning with 教 is written and looked up as 校….
    zd::ZdCharacter xiao{u'校', 10, u'木', zd::StructureLeftRight, {}};
    xiao.entries = {{zd::SectionWords, u"", "", u"教长", {}}};
    Page page(dataOf(zd::writeDictionary({zuo, fang, xiao})));

    auto lines = page.build(u"坐");
    // Only 解释 gets a header; the second entry's header is left out while its pinyin line and text
    // remain.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.find(u"styTYPE") != l.npos; }), 1);
    EXPECT_TRUE(contains(lines, pinyinLine(u"zuò", u"zuo4")));
    EXPECT_TRUE(contains(lines, u"注意"));

    lines = page.build(u"坊");
    EXPECT_TRUE(contains(lines, pinyinLine(u"fāng", u"fang1")));
    EXPECT_TRUE(contains(lines, wordLine(u"坊间", u" 400770")));
    // No written line may contain 节, not even as part of a word line.
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.find(u"节") != l.npos; }));
    EXPECT_TRUE(contains(lines, pinyinLine(u"fáng", u"fang2")));  // j = 3, empty before the patch
    EXPECT_FALSE(contains(lines, pinyinLine(u"xx", u"xx9")));

    // Cleared so the list holds only this build's lookups: 教长 must be asked for as 校长.
    wordsAskedFor.clear();
    lines = page.build(u"校");
    EXPECT_EQ(wordsAskedFor, std::vector<std::u16string>{u"校长"});
    EXPECT_TRUE(contains(lines, wordLine(u"校长", u" 404717")));
}

// A pinyin line is written only when both the pinyin and the sound name are non-empty after the
// pinyin pass.
TEST(PageBuilder, PinyinLineNeedsBothPinyinAndSoundName)
{
    zd::ZdCharacter a{u'甲', 5, u'田', zd::StructureSingle, {}};
    a.entries = {{zd::SectionExplanation, u"", "jia3", u"一", {}},      // no pinyin: no line
                 {zd::SectionExplanation, u"jiǎ", "", u"二", {}},       // no sound name derived
                 {zd::SectionExplanation, u"jiǎ", "jia3", u"三", {}}};  // both
    Page page(dataOf(zd::writeDictionary({a})));
    const auto lines = page.build(u"甲");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.find(u"styPY") != l.npos; }), 1)
        << utf8(lines);
    EXPECT_TRUE(contains(lines, pinyinLine(u"jiǎ", u"jia3")));
}

// Each case runs the pass twice: the second run must leave both fields as the first left them.
TEST(PageBuilder, PinyinPass)
{
    struct Case {
        std::u16string pinyin, sound, shownPinyin, soundName;
    };
    const Case cases[] = {
        {u"shēnɡ", u"", u"shēng", u"sheng1"},
        {u"bīng", u"", u"bīng", u"bing1"},
        {u"bīng", u"bin1", u"bīng", u"bin1"},   // a plain g derives only an empty name
        {u"bīnɡ", u"bin1", u"bīng", u"bing1"},  // the script g always does
        {u"zhuānɡ", u"", u"zhuāng", u"zhuang1"},
        {u"lüè", u"", u"luè", u"lue4"},
        {u"ｍａ", u"", u"ma", u""},
        {u"\uE008ma\uE009", u"ma1", u" ma ", u"ma1"},
        {u"shēng", u"", u"shēng", u"sheng1"},  // an e after a letter other than ü names no sue1
        {u"gunɡ", u"", u"gung", u""},          // no toned vowel before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.pinyin));
        // Fixed-size fields, filled through setFieldText and read back through fieldText.
        std::array<char16_t, resultpage::PinyinUnits> pinyin{};
        std::array<char16_t, resultpage::SoundNameUnits> sound{};
        resultpage::setFieldText(pinyin, c.pinyin);
        resultpage::setFieldText(sound, c.sound);
        resultpage::pinyinPass(pinyin, sound);
        EXPECT_EQ(resultpage::fieldText(pinyin), c.shownPinyin);
        EXPECT_EQ(resultpage::fieldText(sound), c.soundName);
        // A second pass changes nothing.
        resultpage::pinyinPass(pinyin, sound);
        EXPECT_EQ(resultpage::fieldText(pinyin), c.shownPinyin);
        EXPECT_EQ(resultpage::fieldText(sound), c.soundName);
    }
}

// Circled numbers replace the private-use markers, page references of the form （N页） or (N页) become
// blanks of the same length, and incomplete references stay as they are.
TEST(PageBuilder, CleanedText)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u" 一\uE594二", u"①一②二"},
        {u"见（12页）。", u"见     。"},
        {u"见(7页)", u"见    "},
        {u"见（页）、(12)、（12页", u"见（页）、(12)、（12页"},
        {u"\uE593\uE5A1\uE00F〓", u"①⑮  "},
    };
    for (const auto& [text, cleaned] : cases) {
        std::u16string t = text;
        resultpage::cleanText(t);
        EXPECT_EQ(t, cleaned) << platform::utf16ToUtf8(text);
    }
}

// Words are split at 、 and each is looked up. Only 学习 matches, as a prefix of 学习班, so 学者 is asked
// for but writes nothing.
TEST(PageBuilder, WordsSectionWritesOnlyCodedWords)
{
    zd::ZdCharacter xue{u'学', 8, u'子', zd::StructureTopBottom, {}};
    // 学习班: only 学习 has a code; 学者 has none.
    xue.entries = {{zd::SectionWords, u"", "", u"学习班、学者", {}}};
    Page page(dataOf(zd::writeDictionary({xue})));
    wordsAskedFor.clear();
    const auto lines = page.build(u"学");
    EXPECT_EQ(wordsAskedFor, (std::vector<std::u16string>{u"学习班", u"学者"}));
    // The five lines before the words are head, character, radical, code and the 词语 header; the
    // last line is the closing one.
    const std::vector<std::u16string> words(lines.begin() + 5, lines.end() - 1);
    EXPECT_EQ(words, (std::vector<std::u16string>{wordLine(u"学习", u" 901173"), u"xue2 xi2 "})) << utf8(lines);
}

TEST(PageBuilder, CodeBookPathForACharacterTheDictionaryLacks)
{
    Page page(dataOf(zd::writeDictionary({})));
    // Strokes 6 and structure 0x31 come from the code book; 0x31 is expected as 上下. The pinyin
    // line follows the character line, and its sound name is the character.
    auto lines = page.build(u"字", u" 3040 ", 6, 0x31);
    std::vector<std::u16string> expected = {
        Head,
        u"<span class='styCHAR'>字</span>",
        pinyinLine(u"zi4 ", u"字"),
        u"&nbsp;&nbsp;&nbsp;<span class='styBHS'>笔画数：6</span>&nbsp;&nbsp;&nbsp;<span class='styJG'>结构：上下</span>"
        u"&nbsp;&nbsp;&nbsp;",
        u"&nbsp;&nbsp;&nbsp;<span class='styZUV'>Zuvan码： 3040 </span>",
        u"</body></html>",
    };
    EXPECT_EQ(lines, expected) << utf8(lines);

    // A structure that names no entry, strokes the code book did not supply, an unknown
    // character (blanks for pinyin), no PYCode at all.
    lines = page.build(u"\u4E02", u"", dictionary::NotSupplied, 0x77);
    EXPECT_EQ(lines[2], pinyinLine(u"  ", u"\u4E02"));
    EXPECT_EQ(lines[3], u"&nbsp;&nbsp;&nbsp;<span class='styBHS'>笔画数：</span>&nbsp;&nbsp;&nbsp;"
                        u"<span class='styJG'>结构：</span>&nbsp;&nbsp;&nbsp;");
    lines = page.build(u"字", u" 3040 ", 6, 0x47, nullptr);
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[2].find(u"结构：左下开口"), std::u16string::npos);
}

TEST(PageBuilder, NothingLoadedAndNothingAsked)
{
    Page empty{DictionaryData{}};
    // An empty query writes no lines at all, not even the closing one.
    EXPECT_TRUE(empty.build(u"").empty());
    const auto lines = empty.build(u"字");
    // No head, no entries, no picture: the code-book path's lines and the closing line.
    ASSERT_EQ(lines.size(), 5u);
    // The empty head writes no line, so the character line comes first, and the empty ExeDir
    // leaves a bare sound.gif.
    EXPECT_EQ(lines[0], u"<span class='styCHAR'>字</span>");
    EXPECT_EQ(lines[1], u"&nbsp;&nbsp;&nbsp;<span class='styPY'>zi4  <img src='sound.gif' onclick=\"play('字')\" /></span>");
}

TEST(PageBuilder, DataBeyondItsBoundsIsCutOrSkipped)
{
    // Structure 12 has no name, so the structure field stays empty.
    zd::ZdCharacter a{u'甲', 5, u'田', 12, {}};  // a structure kind without a name
    a.entries = {{zd::SectionExplanation, u"", "", u"一", {}},
                 {9, u"", "", u"未知的节", {}},  // no such section: left out
                 {zd::SectionWords, u"", "", std::u16string(130, u'学'), {}},
                 {zd::SectionExplanation, u"", "", u"末尾没有终止符", {}}};
    // The 130-unit words entry checks that a word is cut to 124 units before lookup.
    zd::DictionaryFiles files = zd::writeDictionary({a});
    // The last entry loses its terminator: its text still ends at its length.
    files.yx[files.yx.size() - 1] = 0;
    files.yx[files.yx.size() - 2] = 'X';
    Page page(dataOf(files));
    const auto lines = page.build(u"甲");
    EXPECT_NE(lines[2].find(u"结构：</span>"), std::u16string::npos);
    EXPECT_FALSE(contains(lines, u"未知的节"));
    EXPECT_TRUE(contains(lines, u"末尾没有终止符"));
    // The run of 130 is cut to 124 units before it is looked up.
    EXPECT_EQ(wordsAskedFor.back(), std::u16string(124, u'学'));

    // An entry that runs past the end of the image ends the list.
    zd::ZdCharacter b{u'乙', 1, u'乙', zd::StructureSingle, {{zd::SectionExplanation, u"", "", u"很长的条目", {}}}};
    files = zd::writeDictionary({b});
    // Dropping four bytes makes 乙's only entry run past the image, so no entry lines are written
    // and five lines remain.
    files.yx.resize(files.yx.size() - 4);
    Page cut(dataOf(files));
    EXPECT_EQ(cut.build(u"乙").size(), 5u);
}
