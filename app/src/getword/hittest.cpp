#include "hittest.h"

#include <cstring>
#include <vector>

#include "characterboxes.h"

namespace getword {

namespace {

constexpr int MaxDepth = 48;
constexpr const char* EmbeddedObject = "\xEF\xBF\xBC";  // U+FFFC in UTF-8

bool isEmbeddedObject(AtspiText* text, gint offset)
{
    ErrorSlot error;
    GString8 character(atspi_text_get_text(text, offset, offset + 1, &error));
    return character && std::strcmp(character.get(), EmbeddedObject) == 0;
}

bool isShowing(AtspiAccessible* object)
{
    GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING);
}

enum class Place { Holds, Elsewhere, Unknown };

// Whether the object's extents hold the point; Unknown when it has no valid extents (a
// container with hidden tabs answers -1, -1), so that the search looks through it.
Place placeOf(AtspiAccessible* object, int x, int y)
{
    GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(object));
    if (!component) return Place::Unknown;
    ErrorSlot error;
    RectPtr box(atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error));
    if (!box || box->width <= 0 || box->height <= 0) return Place::Unknown;
    return boxHolds(CharacterBox{box->x, box->y, box->width, box->height}, x, y) ? Place::Holds : Place::Elsewhere;
}

class Search {
public:
    Search(int x, int y, SearchBudget& budget) : x_(x), y_(y), budget_(budget) {}

    std::optional<TextHit> from(AtspiAccessible* object, Place place, int depth)
    {
        if (depth > MaxDepth || !budget_.take()) return std::nullopt;
        if (std::optional<TextHit> hit = textOf(object, place)) return hit;

        ErrorSlot error;
        GObjectPtr<AtspiAccessible> named;
        if (GObjectPtr<AtspiComponent> component{atspi_accessible_get_component_iface(object)})
            named.reset(atspi_component_get_accessible_at_point(component.get(), x_, y_, ATSPI_COORD_TYPE_SCREEN,
                                                                &error));
        if (named.get() == object) named.reset();
        if (named) {
            if (std::optional<TextHit> hit = from(named.get(), Place::Holds, depth + 1)) return hit;
        }
        const gint count = atspi_accessible_get_child_count(object, &error);
        // Children that are not showing may yet lie under the point when their extents say
        // nothing (a browser's section before its layout is known): they are looked through
        // once the showing ones gave nothing. One with extents is a hidden page, such as a tab
        // in the background that lies right under the point: never looked into.
        std::vector<GObjectPtr<AtspiAccessible>> unshown;
        for (gint i = 0; i < count && budget_.take(); ++i) {
            GObjectPtr<AtspiAccessible> child(atspi_accessible_get_child_at_index(object, i, &error));
            if (!child || child.get() == named.get()) continue;
            if (!isShowing(child.get())) {
                unshown.push_back(std::move(child));
                continue;
            }
            const Place childPlace = placeOf(child.get(), x_, y_);
            if (childPlace == Place::Elsewhere) continue;
            if (std::optional<TextHit> hit = from(child.get(), childPlace, depth + 1)) return hit;
        }
        for (GObjectPtr<AtspiAccessible>& child : unshown) {
            if (!budget_.take()) break;
            if (placeOf(child.get(), x_, y_) != Place::Unknown) continue;
            if (std::optional<TextHit> hit = from(child.get(), Place::Unknown, depth + 1)) return hit;
        }
        return std::nullopt;
    }

    std::optional<TextHit> takeFallback() { return std::move(fallback_); }
    bool metUnplacedText() const { return metUnplacedText_; }

private:
    std::optional<CharacterBox> characterBox(AtspiText* text, gint offset)
    {
        ErrorSlot error;
        RectPtr box(atspi_text_get_character_extents(text, offset, ATSPI_COORD_TYPE_SCREEN, &error));
        if (!box) return std::nullopt;
        const CharacterBox answer{box->x, box->y, box->width, box->height};
        if (isUnplaced(answer)) metUnplacedText_ = true;
        return answer;
    }

    // The character at the point: the text's own answer where a box confirms it (past the end
    // toolkits answer -1 or the length), else the boxes alone where the text answers no offset.
    gint characterAt(AtspiText* text, gint count)
    {
        ErrorSlot error;
        const gint offset = atspi_text_get_offset_at_point(text, x_, y_, ATSPI_COORD_TYPE_SCREEN, &error);
        if (error.failed()) return -1;
        if (offset >= 0 && offset < count) {
            const std::optional<CharacterBox> box = characterBox(text, offset);
            return box && boxHolds(*box, x_, y_) ? offset : -1;
        }
        if (offset >= 0) return -1;
        return characterByBoxes(count, x_, y_, budget_, [&](int at) { return characterBox(text, at); });
    }

    // The object's text with the character at the point; an embedded object's character
    // (a paragraph inside a document) sends the search on into the children.
    std::optional<TextHit> textOf(AtspiAccessible* object, Place place)
    {
        GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(object));
        if (!text) return std::nullopt;
        ErrorSlot error;
        const gint count = atspi_text_get_character_count(text.get(), &error);
        if (error.failed() || count <= 0) return std::nullopt;
        const gint offset = characterAt(text.get(), count);
        if (offset >= 0 && !isEmbeddedObject(text.get(), offset)) return TextHit{std::move(text), offset};
        if (offset < 0 && place == Place::Holds && !fallback_) fallback_ = TextHit{std::move(text), -1};
        return std::nullopt;
    }

    int x_, y_;
    SearchBudget& budget_;
    std::optional<TextHit> fallback_;
    bool metUnplacedText_ = false;
};

}  // namespace

HitSearch textHitAt(AtspiAccessible* root, int x, int y, SearchBudget& budget)
{
    Search search(x, y, budget);
    std::optional<TextHit> hit = search.from(root, Place::Holds, 0);
    if (!hit) hit = search.takeFallback();
    return {std::move(hit), search.metUnplacedText()};
}

}  // namespace getword
