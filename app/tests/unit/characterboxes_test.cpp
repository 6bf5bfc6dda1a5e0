// Finding the character under a point by the boxes another program gives for its characters.
#include <gtest/gtest.h>

#include <map>

#include "characterboxes.h"

using namespace getword;
using namespace std::chrono_literals;

namespace {

// Two lines of six 40 x 50 characters from (100, 100), 10 px between the lines.
std::optional<CharacterBox> laidOut(int offset)
{
    return CharacterBox{100 + offset % 6 * 40, 100 + offset / 6 * 60, 40, 50};
}

int characterAtPoint(int x, int y, const std::function<std::optional<CharacterBox>(int)>& boxOf, int count = 12,
         int calls = 100)
{
    SearchBudget budget(calls, 10s);
    return characterByBoxes(count, x, y, budget, boxOf);
}

}  // namespace

TEST(CharacterBoxes, EveryCharacterOfEveryLineIsFound)
{
    for (int offset = 0; offset < 12; ++offset) {
        const CharacterBox box = *laidOut(offset);
        EXPECT_EQ(characterAtPoint(box.x + 1, box.y + 1, laidOut), offset);
        EXPECT_EQ(characterAtPoint(box.x + box.width - 1, box.y + box.height - 1, laidOut), offset);
    }
}

TEST(CharacterBoxes, PointsBesideTheCharactersFindNone)
{
    const std::map<const char*, std::pair<int, int>> points = {
        {"above the text", {150, 50}},     {"between the lines", {150, 155}}, {"past a line's end", {400, 120}},
        {"left of the text", {90, 120}},   {"below the text", {150, 300}},
    };
    for (const auto& [where, point] : points) EXPECT_EQ(characterAtPoint(point.first, point.second, laidOut), -1) << where;
    EXPECT_EQ(characterAtPoint(110, 110, laidOut, 0), -1) << "an empty text";
}

TEST(CharacterBoxes, MissingOrEmptyBoxesFallBackToAWalkOverTheBoxes)
{
    // The line break at 5 has an empty box, 6 none at all: the halving lands on them.
    auto broken = [](int offset) -> std::optional<CharacterBox> {
        if (offset == 6) return std::nullopt;
        if (offset == 5) return CharacterBox{300, 100, 0, 0};
        return laidOut(offset);
    };
    EXPECT_EQ(characterAtPoint(150, 170, broken), 7);
    EXPECT_EQ(characterAtPoint(270, 110, broken), 4);
    EXPECT_EQ(characterAtPoint(310, 110, broken), -1) << "an empty box holds nothing";
    EXPECT_EQ(characterAtPoint(110, 170, broken), -1) << "a character without a box";
}

TEST(CharacterBoxes, TheBudgetBoundsTheSearch)
{
    int asked = 0;
    auto counting = [&](int offset) {
        ++asked;
        return CharacterBox{offset, 0, 0, 0};  // no box says where its line is: a walk
    };
    EXPECT_EQ(characterAtPoint(5, 5, counting, 1'000'000, 50), -1);
    EXPECT_LE(asked, 51);
}
