/*
 * Finds the character of another program's text under a point by asking for its boxes one at a
 * time, each ask paid from the shared budget. Halving over line bottoms reaches the point's line
 * and a walk along it finishes. A missing or heightless box gives no line, so the search falls
 * back to walking from the first character.
 */
#include "characterboxes.h"

namespace getword {

bool boxHolds(const CharacterBox& box, int x, int y)
{
    return box.width > 0 && box.height > 0 && x >= box.x && x < box.x + box.width && y >= box.y &&
           y < box.y + box.height;
}

bool isUnplaced(const CharacterBox& box) { return box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0; }

int characterByBoxes(int count, int x, int y, SearchBudget& budget,
                     const std::function<std::optional<CharacterBox>(int)>& boxOf)
{
    int low = 0, high = count;
    bool boxesSayWhere = true;
    while (low < high) {
        if (!budget.take()) return -1;
        const int middle = low + (high - low) / 2;
        const std::optional<CharacterBox> box = boxOf(middle);
        // Without a height the box cannot say whether its line ends above the point, so halving
        // stops here.
        if (!box || box->height <= 0) {
            boxesSayWhere = false;
            break;
        }
        // Example: lines at y 0..10 and 10..20, point y 15: a first-line box ends at 10 <= 15, so
        // the search moves past it.
        if (box->y + box->height <= y)
            low = middle + 1;
        else
            high = middle;
    }
    if (boxesSayWhere) {
        // low is the first character whose line reaches below the point: walk that line.
        for (int offset = low; offset < count && budget.take(); ++offset) {
            const std::optional<CharacterBox> box = boxOf(offset);
            // A box starting below the point belongs to a later line, so the point's line is done.
            if (!box || (box->height > 0 && box->y > y)) break;
            if (boxHolds(*box, x, y)) return offset;
        }
        return -1;
    }
    for (int offset = 0; offset < count && budget.take(); ++offset) {
        const std::optional<CharacterBox> box = boxOf(offset);
        if (box && boxHolds(*box, x, y)) return offset;
    }
    return -1;
}

}  // namespace getword
