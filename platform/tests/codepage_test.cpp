/*
 * Tests conversion between UTF-16 and code pages. It covers fromUtf16 and toUtf16 round trips, one
 * replacement for each character a page lacks or each byte it cannot read, and the Windows-style
 * wideToMultiByte and multiByteToWide with their size queries and refusals. It also covers unknown
 * code pages and the ANSI page that ZUV_ANSI_CODEPAGE selects. Each table row pairs a code page
 * with text and the bytes it must give.
 */
#include <gtest/gtest.h>

#include <platform/codepage.h>

#include "forked.h"

using namespace platform;
using platformtest::ScopedEnv;

namespace {

TEST(CodePage, RoundTripsThroughEachCodePage)
{
    const struct {
        uint32_t codePage;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {CodePageGbk, u"汉字", "\xBA\xBA\xD7\xD6"},
        {CodePageBig5, u"漢字", "\xBA\x7E\xA6\x72"},
        {CodePageUtf8, u"汉字 \U0001F600", "\xE6\xB1\x89\xE5\xAD\x97 \xF0\x9F\x98\x80"},
        {1252, u"café", "caf\xE9"},
        {CodePageGbk, u"ma3 ", "ma3 "},
    };
    for (const auto& item : cases) {
        // Starts true so the check proves fromUtf16 clears the flag when every character maps.
        bool usedDefault = true;
        EXPECT_EQ(fromUtf16(item.text, item.codePage, &usedDefault), item.bytes) << item.codePage;
        EXPECT_FALSE(usedDefault);
        // The reverse direction must give back the same text.
        EXPECT_EQ(toUtf16(item.bytes, item.codePage), item.text) << item.codePage;
    }
}

TEST(CodePage, WhatACodePageLacksBecomesOneQuestionMarkPerCharacter)
{
    const struct {
        uint32_t codePage;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {CodePageGbk, u"a한b", "a?b"},                      // Hangul is not in GBK
        {CodePageGbk, u"x\U0001F600y", "x?y"},              // a surrogate pair is one character
        {CodePageGbk, std::u16string(u"\xD800z"), "?z"},    // a lone high surrogate
        {CodePageUtf8, std::u16string(u"\xDC00"), "?"},     // a lone low surrogate
        {CodePageBig5, u"汉", "?"},                          // simplified form, not in Big5
    };
    for (const auto& item : cases) {
        // Starts false so the check proves the flag gets set.
        bool usedDefault = false;
        EXPECT_EQ(fromUtf16(item.text, item.codePage, &usedDefault), item.bytes);
        EXPECT_TRUE(usedDefault);
    }
}

TEST(CodePage, EachBadByteBecomesOneQuestionMark)
{
    const struct {
        uint32_t codePage;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {CodePageGbk, "\x81\x20z", u"? z"},            // a lead byte with a trail it cannot have
        {CodePageGbk, "a\xBA", u"a?"},                 // cut short
        {CodePageUtf8, "\xE6\xB1", u"??"},             // cut short
        {CodePageUtf8, "\xFF\xE6\xB1\x89", u"?汉"},
        {CodePageBig5, "\xBA\x7E\xA6", u"漢?"},
    };
    // A bad byte costs only itself: a whole character after it still decodes, and a sequence cut
    // short gives one '?' per leftover byte.
    for (const auto& item : cases) EXPECT_EQ(toUtf16(item.bytes, item.codePage), item.text);
}

TEST(CodePage, BuffersWorkAsTheWindowsCallsDo)
{
    // -1 counts the terminator; a capacity of 0 asks for the size.
    EXPECT_EQ(wideToMultiByte(CodePageGbk, u"汉字", -1, nullptr, 0), 5);
    // Filled with 'x' so the check below shows the terminator really was written.
    char bytes[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(wideToMultiByte(CodePageGbk, u"汉字", -1, bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 5), std::string("\xBA\xBA\xD7\xD6\0", 5));
    // A count of 1 converts one character and writes no terminator: 2 bytes.
    EXPECT_EQ(wideToMultiByte(CodePageGbk, u"汉字", 1, bytes, 5), 2);
    // One byte short of the 5 needed, the call returns 0 rather than a partial count.
    EXPECT_EQ(wideToMultiByte(CodePageGbk, u"汉字", -1, bytes, 4), 0);  // does not fit

    // Counts are in UTF-16 units here: two characters plus the terminator make 3.
    EXPECT_EQ(multiByteToWide(CodePageGbk, "\xBA\xBA\xD7\xD6", -1, nullptr, 0), 3);
    char16_t wide[3] = {};
    EXPECT_EQ(multiByteToWide(CodePageGbk, "\xBA\xBA\xD7\xD6", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"汉字\0", 3));
    // Two bytes hold one character, so 1 unit and no terminator.
    EXPECT_EQ(multiByteToWide(CodePageGbk, "\xBA\xBA\xD7\xD6", 2, wide, 3), 1);
    // Two units are needed and the capacity is 1, so 0.
    EXPECT_EQ(multiByteToWide(CodePageGbk, "\xBA\xBA\xD7\xD6", 4, wide, 1), 0);

    bool usedDefault = false;
    char out[4] = {};
    // The one unmappable character becomes a single DefaultChar byte and raises usedDefault.
    EXPECT_EQ(wideToMultiByte(CodePageGbk, u"한", 1, out, 4, &usedDefault), 1);
    EXPECT_EQ(out[0], DefaultChar);
    EXPECT_TRUE(usedDefault);

    // Calls that mean nothing fail.
    EXPECT_EQ(wideToMultiByte(CodePageGbk, u"a", 0, out, 4), 0);
    EXPECT_EQ(wideToMultiByte(CodePageGbk, nullptr, -1, out, 4), 0);
    // A count below -1 and a null output with a non-zero capacity are both refused.
    EXPECT_EQ(multiByteToWide(CodePageGbk, "a", -2, wide, 3), 0);
    EXPECT_EQ(multiByteToWide(CodePageGbk, "a", 1, nullptr, 3), 0);
}

TEST(CodePage, AnUnknownCodePageFails)
{
    char out[8];
    char16_t wide[8];
    EXPECT_EQ(wideToMultiByte(1234, u"a", -1, out, 8), 0);
    EXPECT_EQ(multiByteToWide(1234, "a", -1, wide, 8), 0);
    // The string helpers show the same failure as an empty result.
    EXPECT_EQ(toUtf16("a", 1234), u"");
    EXPECT_EQ(fromUtf16(u"a", 1234), "");
}

TEST(CodePage, TheAnsiCodePageIsASetting)
{
    {
        ScopedEnv unset("ZUV_ANSI_CODEPAGE", std::nullopt);
        // Unset, the ANSI page is 936, and CodePageAnsi gives the same bytes as CodePageGbk in the
        // round-trip table.
        EXPECT_EQ(ansiCodePage(), 936u);
        EXPECT_EQ(fromUtf16(u"汉字", CodePageAnsi), "\xBA\xBA\xD7\xD6");
    }
    {
        ScopedEnv big5("ZUV_ANSI_CODEPAGE", "950");
        // The page is not fixed at first use: after 936 above, the same process now sees 950.
        EXPECT_EQ(ansiCodePage(), 950u);
        EXPECT_EQ(fromUtf16(u"漢字", CodePageAnsi), "\xBA\x7E\xA6\x72");
        EXPECT_EQ(toUtf16("\xBA\x7E", CodePageAnsi), u"漢");
    }
    {
        ScopedEnv unknown("ZUV_ANSI_CODEPAGE", "1251");
        char out[4];
        // A page named by the setting but unknown to the converter makes CodePageAnsi calls fail
        // with 0.
        EXPECT_EQ(wideToMultiByte(CodePageAnsi, u"a", -1, out, 4), 0);
    }
}

}  // namespace
