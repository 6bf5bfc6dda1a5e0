#pragma once
// Finding a character by the boxes that a text gives for its characters, for texts that answer
// no offset for a point. The boxes come from another program: any of them may be missing or
// empty, and the search stays within its budget.
#include <functional>
#include <optional>

#include "searchbudget.h"

namespace getword {

struct CharacterBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The character (0 .. count - 1) whose box holds the point: halving over the lines, which run
// down the text, then along the point's line; a plain walk where a box says nothing of its
// line. boxOf answers a character's box, nullopt when the text gives none. -1 when no box
// holds the point within the budget.
int characterByBoxes(int count, int x, int y, SearchBudget& budget,
                     const std::function<std::optional<CharacterBox>(int)>& boxOf);

bool boxHolds(const CharacterBox& box, int x, int y);

// A box as texts answer it before their layout is known (browsers fill theirs in late): no size,
// at the screen's origin.
bool isUnplaced(const CharacterBox& box);

}  // namespace getword
