#pragma once
// Finding the text under a screen point in an application's accessibility tree, where the
// toolkits' own "accessible at point" stops short: containers with invalid extents, siblings
// that overlap the point, texts that answer no offset for it, texts not placed yet.
#include <optional>

#include "atspihandles.h"
#include "searchbudget.h"

namespace getword {

struct TextHit {
    GObjectPtr<AtspiText> text;
    gint offset = -1;  // the character whose box holds the point; -1 none
};

struct HitSearch {
    std::optional<TextHit> hit;
    // The search met texts whose characters had no boxes yet: the application places its text
    // late (a browser fills in its content's layout after the first question), so a search a
    // little later may find what this one did not.
    bool metUnplacedText = false;
};

// Searches the objects below root that hold the point (AT-SPI screen coordinates), depth
// first: the child that the toolkit names at the point first, then every other showing child
// that holds the point or whose extents say nothing, last the children that are not showing
// and whose extents say nothing. The first text with a character (not an embedded object)
// under the point wins; else the first text that holds the point, with no character; no hit
// when neither is found within the budget.
HitSearch textHitAt(AtspiAccessible* root, int x, int y, SearchBudget& budget);
}  // namespace getword
