// Scoring a text against the other Chinese code page by the frequency table's weights.
#include <gtest/gtest.h>

#include <algorithm>

#include <platform/codepage.h>
#include <wordwindow/frequency_writer.h>

#include "text_scoring.h"

using namespace pelmo;
using zuvdata::wordwindow::CharacterWeights;

namespace {

bool weighted(char16_t u) { return u >= FirstWeightedUnit && u <= LastWeightedUnit; }

struct Texts {
    std::u16string own;
    std::u16string redecoded;  // the own text's ANSI bytes decoded in the other code page
};

Texts textsFor(const std::u16string& own, uint32_t otherCodePage)
{
    return {own, platform::toUtf16(platform::fromUtf16(own, platform::CodePageAnsi), otherCodePage)};
}

// Weights that make the other score exactly twice the own score, plus extra on the other side:
// one weighted character of each text carries all of its side's weight.
std::map<char16_t, CharacterWeights> boundaryWeights(const Texts& texts, WeightColumn ownColumn, uint16_t extra)
{
    const auto firstWeighted = [](const std::u16string& text) { return *std::find_if(text.begin(), text.end(), weighted); };
    const char16_t ownUnit = firstWeighted(texts.own);
    const char16_t otherUnit = firstWeighted(texts.redecoded);
    const auto k = std::count(texts.own.begin(), texts.own.end(), ownUnit);
    const auto m = std::count(texts.redecoded.begin(), texts.redecoded.end(), otherUnit);
    std::map<char16_t, CharacterWeights> weights;
    const auto set = [&weights](char16_t unit, WeightColumn column, uint16_t weight) {
        (column == WeightColumn::Gbk ? weights[unit].gbk : weights[unit].big5) = weight;
    };
    const WeightColumn otherColumn = ownColumn == WeightColumn::Gbk ? WeightColumn::Big5 : WeightColumn::Gbk;
    set(ownUnit, ownColumn, static_cast<uint16_t>(m * 100));
    set(otherUnit, otherColumn, static_cast<uint16_t>(2 * k * 100 + extra));
    return weights;
}

}  // namespace

TEST(PelmoTextScoring, AnswersTrueOnlyWhenTheOtherScoreIsMoreThanTwiceTheOwn)
{
    struct Case {
        const char* name;
        uint32_t otherCodePage;
        WeightColumn ownColumn;
    };
    for (const Case& c : {Case{"looks like Big5", platform::CodePageBig5, WeightColumn::Gbk},
                          Case{"looks like GBK", platform::CodePageGbk, WeightColumn::Big5}}) {
        SCOPED_TRACE(c.name);
        const Texts texts = textsFor(u"中文字典测试文本", c.otherCodePage);
        ASSERT_TRUE(std::any_of(texts.redecoded.begin(), texts.redecoded.end(), weighted));
        char16_t buffer[128] = {};
        std::copy(texts.own.begin(), texts.own.end(), buffer);

        const auto twice = zuvdata::wordwindow::writeFrequencyTable(boundaryWeights(texts, c.ownColumn, 0));
        EXPECT_FALSE(looksWrittenIn(twice, buffer, 128, c.otherCodePage, c.ownColumn));
        const auto more = zuvdata::wordwindow::writeFrequencyTable(boundaryWeights(texts, c.ownColumn, 1));
        EXPECT_TRUE(looksWrittenIn(more, buffer, 128, c.otherCodePage, c.ownColumn));

        // Six units are too few; a table cut short weighs what it lacks as 0.
        char16_t six[128] = {};
        std::copy_n(texts.own.begin(), 6, six);
        EXPECT_FALSE(looksWrittenIn(more, six, 128, c.otherCodePage, c.ownColumn));
        EXPECT_FALSE(looksWrittenIn(std::span(more).first(8), buffer, 128, c.otherCodePage, c.ownColumn));
    }
}

TEST(PelmoTextScoring, WeighsOnlyTheTablesRange)
{
    const auto table = zuvdata::wordwindow::writeFrequencyTable({{0x4E00, {1, 2}}, {0x9FA5, {3, 4}}});
    ASSERT_EQ(table.size(), 83608u);
    EXPECT_EQ(characterWeight(table, 0x4E00, WeightColumn::Gbk), 1);
    EXPECT_EQ(characterWeight(table, 0x4E00, WeightColumn::Big5), 2);
    EXPECT_EQ(characterWeight(table, 0x9FA5, WeightColumn::Big5), 4);
    EXPECT_EQ(characterWeight(table, 0x9FA6, WeightColumn::Gbk), 0);
    EXPECT_EQ(characterWeight(table, 0x4DFF, WeightColumn::Gbk), 0);
}

// A long text is scored as it stands, and against the first 80 units that its first 200 ANSI
// bytes decode to in the other code page: 120 characters give 240 bytes, cut to 200, which
// decode to 100 units, cut to 80.
TEST(PelmoTextScoring, ALongTextIsCutNotRefused)
{
    struct Case {
        const char* name;
        uint32_t otherCodePage;
        WeightColumn ownColumn;
    };
    for (const Case& c : {Case{"looks like Big5", platform::CodePageBig5, WeightColumn::Gbk},
                          Case{"looks like GBK", platform::CodePageGbk, WeightColumn::Big5}}) {
        SCOPED_TRACE(c.name);
        const Texts texts = textsFor(std::u16string(120, u'中'), c.otherCodePage);
        ASSERT_EQ(texts.redecoded.size(), 120u);
        ASSERT_TRUE(std::all_of(texts.redecoded.begin(), texts.redecoded.end(), weighted));
        char16_t buffer[128] = {};
        std::copy(texts.own.begin(), texts.own.end(), buffer);

        // The own score is 120 x 1; the other one is 80 x its weight.
        const auto weighing = [&](uint16_t otherWeight) {
            std::map<char16_t, CharacterWeights> weights;
            (c.ownColumn == WeightColumn::Gbk ? weights[u'中'].gbk : weights[u'中'].big5) = 1;
            auto& other = weights[texts.redecoded[0]];
            (c.ownColumn == WeightColumn::Gbk ? other.big5 : other.gbk) = otherWeight;
            return zuvdata::wordwindow::writeFrequencyTable(weights);
        };
        EXPECT_FALSE(looksWrittenIn(weighing(3), buffer, 128, c.otherCodePage, c.ownColumn));
        EXPECT_TRUE(looksWrittenIn(weighing(4), buffer, 128, c.otherCodePage, c.ownColumn));
    }
}
