#pragma once
// Finding the text under a screen point in an application's accessibility tree, where the
// toolkits' own "accessible at point" stops short: containers with invalid extents, siblings
// that overlap the point, texts that answer no offset for it.
#include <optional>

#include "atspihandles.h"
#include "searchbudget.h"

namespace getword {

struct TextHit {
    GObjectPtr<AtspiText> text;
    gint offset = -1;  // the character whose box holds the point; -1 none
};

// Searches the showing objects below root that hold the point (AT-SPI screen coordinates),
// depth first: the child that the toolkit names at the point first, then every other child
// that holds the point or whose extents say nothing. The first text with a character (not an
// embedded object) under the point wins; else the first text that holds the point, with no
// character; nullopt when neither is found within the budget.
std::optional<TextHit> textHitAt(AtspiAccessible* root, int x, int y, SearchBudget& budget);
}  // namespace getword
