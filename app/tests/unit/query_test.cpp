// The query's work with the code book: a character's code line and list items, and the codes of
// the longest word at the start of a text, with a stand-in code book.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dictionary/query.h"

using namespace dictionary;

namespace {

struct Answer {
    std::vector<std::string> codes;
    int32_t strokes, structure;
    bool fromCodeBook = true;  // a user dictionary alone supplies neither
};
const std::map<char16_t, Answer> Characters = {
    {u'字', {{"3040", "3041"}, 6, 0x31}},
    {u'学', {{"90J", "9040"}, 8, 0x31}},
    {u'电', {{"5061"}, 5, 0x11, false}},
    {u'多', {{"1J", "12J", "123J", "1234", "1235", "1236", "1237", "1238", "1239", "1230"}, 6, 0x31}},
};
uint16_t lastFlags = 0;

void fill(CodeSlot* codes, int32_t* codeCount, const std::vector<std::string>& list)
{
    for (const std::string& code : list) {
        std::memset(codes[*codeCount].text, ' ', 6);
        std::memcpy(codes[*codeCount].text, code.data(), code.size());
        ++*codeCount;
    }
}

uint8_t findSrmFromHz(uint32_t hz, CodeSlot* codes, int32_t* matched, int32_t* codeCount, int32_t* strokes,
                      int32_t* structure, uint32_t flags)
{
    lastFlags = static_cast<uint16_t>(flags);
    auto found = Characters.find(static_cast<char16_t>(hz));
    if (found == Characters.end()) return 0;
    fill(codes, codeCount, found->second.codes);
    *matched = 1;
    if (found->second.fromCodeBook) {
        *strokes = found->second.strokes;
        *structure = found->second.structure;
    }
    return 1;
}

// 电子 is a word; so are 电子字典 and its codes.
uint8_t findSrmFromCi(char16_t* text, CodeSlot* codes, int32_t* matched, int32_t* codeCount)
{
    const std::map<std::u16string, std::vector<std::string>> words = {{u"电子", {"5017J4"}},
                                                                      {u"电子字典", {"501730", "5017"}}};
    const std::u16string whole(text);
    for (size_t length = whole.size(); length >= 2; --length) {
        auto word = words.find(whole.substr(0, length));
        if (word == words.end()) continue;
        fill(codes, codeCount, word->second);
        *matched = static_cast<int32_t>(length);
        text[length] = 0;
        const int32_t offset = 0x11223344;
        std::memcpy(text + length + 1, &offset, 4);
        return 1;
    }
    return 0;
}

}  // namespace

TEST(CharacterQuery, CodeLineAndListItems)
{
    struct Case {
        char16_t character;
        bool found;
        std::u16string codeLine;
        std::vector<std::u16string> items;
        int32_t strokes, structure;
    };
    const Case cases[] = {
        {u'字', true, u" 3040  /  3041 ", {u"字 3040 ", u"字 3041 "}, 6, 0x31},
        {u'学', true, u" 90    /  9040 ", {u"学 90   ", u"学 9040 "}, 8, 0x31},
        // Known to a user dictionary only: codes, but no strokes or structure.
        {u'电', true, u" 5061 ", {u"电 5061 "}, NotSupplied, NotSupplied},
        {u'龘', false, u"", {}, NotSupplied, NotSupplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.character));
        CodeLine line;
        line.append(u"stale");
        const CharQuery query = prepareCharQuery(findSrmFromHz, c.character, 0x0801, line);
        EXPECT_EQ(query.found, c.found);
        EXPECT_EQ(line.view(), c.codeLine);
        EXPECT_EQ(query.items, c.items);
        EXPECT_EQ(query.strokes, c.strokes);
        EXPECT_EQ(query.structure, c.structure);
        EXPECT_EQ(lastFlags, 0x0801);
    }
    CodeLine line;
    EXPECT_FALSE(prepareCharQuery(nullptr, u'字', 0x0801, line).found);
    EXPECT_TRUE(line.empty());
}

TEST(CharacterQuery, TenCodesFitTheLine)
{
    CodeLine line;
    const CharQuery query = prepareCharQuery(findSrmFromHz, u'多', 0x0801, line);
    EXPECT_EQ(query.items.size(), 10u);
    EXPECT_EQ(line.view().size(), 10u * 6 + 9 * 3);
    EXPECT_EQ(line.view().substr(0, 15), u" 1     /  12   ");
}

TEST(WordQuery, LongestCodedWordAtTheStart)
{
    std::vector<char16_t> queryBuf;
    CodeLine line;

    // Only the first two characters form a coded word: the word is cut to them.
    std::u16string word = u"电子琴";
    word.push_back(0);
    prepareWordCodes(findSrmFromCi, word.data(), queryBuf, line);
    EXPECT_EQ(std::u16string(word.c_str()), u"电子");
    EXPECT_EQ(line.view(), u" 5017 4");
    // The library's pinyin offset is overwritten in the scratch text, and never reaches the word.
    EXPECT_EQ(queryBuf[2], 0);
    EXPECT_EQ(std::u16string_view(queryBuf.data() + 3, 6), u"5017 4");

    std::u16string four = u"电子字典";
    four.push_back(0);
    prepareWordCodes(findSrmFromCi, four.data(), queryBuf, line);
    EXPECT_EQ(line.view(), u" 501730 /  5017  ");

    // No code: the line is emptied and the word stays whole.
    std::u16string none = u"字典";
    none.push_back(0);
    prepareWordCodes(findSrmFromCi, none.data(), queryBuf, line);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(std::u16string(none.c_str()), u"字典");
}
