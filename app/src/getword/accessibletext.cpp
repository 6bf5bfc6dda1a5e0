#include "accessibletext.h"

#include <atspi/atspi.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "atspihandles.h"
#include "hittest.h"
#include "searchbudget.h"

namespace getword {

namespace {

// What one question at a point may cost: objects and characters asked about, and time.
constexpr int SearchCalls = 600;
constexpr std::chrono::milliseconds SearchTime{300};

bool accessibilityReady()
{
    static const bool ready = [] {
        if (atspi_init() > 1) return false;  // 0 started, 1 already running
        atspi_set_timeout(static_cast<gint>(AccessibilityTimeout.count()), static_cast<gint>(AccessibilityTimeout.count()));
        if (GMainContext* context = g_main_context_get_thread_default()) atspi_set_main_context(context);
        return true;
    }();
    return ready;
}

// The library opens a direct connection to each application it meets and serves it on the
// process's default GLib context, which no thread runs (the user-interface thread runs Qt's own
// dispatcher): a reply that waits there leaves the asking thread waiting. Setting the context
// anew (by way of a context that nobody runs) moves every connection it holds to the asking
// thread's own.
void keepConnectionsOnThisThread()
{
    GMainContext* own = g_main_context_get_thread_default();
    if (!own) return;
    static GMainContext* parked = g_main_context_new();
    atspi_set_main_context(parked);
    atspi_set_main_context(own);
}

bool hasState(AtspiAccessible* accessible, AtspiStateType state)
{
    GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

bool containsPoint(AtspiAccessible* accessible, int x, int y)
{
    GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(accessible));
    ErrorSlot error;
    return component && atspi_component_contains(component.get(), x, y, ATSPI_COORD_TYPE_SCREEN, &error);
}

// The application object that process pid registered with the accessibility bus.
GObjectPtr<AtspiAccessible> applicationOf(int32_t pid)
{
    GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    ErrorSlot error;
    const gint count = atspi_accessible_get_child_count(desktop.get(), &error);
    for (gint i = 0; i < count; ++i) {
        GObjectPtr<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop.get(), i, &error));
        if (!app) continue;
        if (static_cast<int32_t>(atspi_accessible_get_process_id(app.get(), &error)) == pid && !error.failed()) {
            atspi_accessible_clear_cache(app.get());
            return app;
        }
    }
    return nullptr;
}

// The application's showing window that contains the point.
GObjectPtr<AtspiAccessible> showingWindowAt(AtspiAccessible* app, int x, int y, SearchBudget& budget)
{
    ErrorSlot error;
    const gint count = atspi_accessible_get_child_count(app, &error);
    for (gint i = 0; i < count && budget.take(); ++i) {
        GObjectPtr<AtspiAccessible> window(atspi_accessible_get_child_at_index(app, i, &error));
        if (window && hasState(window.get(), ATSPI_STATE_SHOWING) && containsPoint(window.get(), x, y)) return window;
    }
    return nullptr;
}

// The line that holds offset, cut to TextWindowChars characters on either side of offset,
// with the offset of its first character.
struct Excerpt {
    gint start = 0;
    std::string utf8;
};

std::optional<Excerpt> excerptAround(AtspiText* text, gint offset, gint count)
{
    ErrorSlot error;
    gint start = std::max(0, offset - TextWindowChars);
    gint end = std::min(count, offset + TextWindowChars + 1);
    if (AtspiTextRange* line = atspi_text_get_text_at_offset(text, offset, ATSPI_TEXT_BOUNDARY_LINE_START, &error)) {
        if (line->start_offset <= offset && offset < line->end_offset) {
            start = std::max(start, line->start_offset);
            end = std::min(end, line->end_offset);
        }
        g_free(line->content);
        g_free(line);
    }
    GString8 content(atspi_text_get_text(text, start, end, &error));
    if (!content || error.failed()) return std::nullopt;
    return Excerpt{start, content.get()};
}

// UTF-16 position of the character that lies `characters` code points into text.
int32_t utf16Index(const QString& text, gint characters)
{
    int32_t index = 0;
    for (gint i = 0; i < characters && index < text.size(); ++i)
        index += (text.at(index).isHighSurrogate() && index + 1 < text.size()) ? 2 : 1;
    return index;
}

}  // namespace

AccessibleLook accessibleTextAt(int32_t pid, int x, int y, double scale)
{
    if (pid <= 0 || !accessibilityReady()) return {};
    if (!(scale > 0)) scale = 1;
    x = static_cast<int>(std::floor(x / scale));
    y = static_cast<int>(std::floor(y / scale));

    keepConnectionsOnThisThread();
    SearchBudget budget(SearchCalls, SearchTime);
    GObjectPtr<AtspiAccessible> app = applicationOf(pid);
    if (!app) return {};
    GObjectPtr<AtspiAccessible> window = showingWindowAt(app.get(), x, y, budget);
    if (!window) return {std::nullopt, budget.spent()};
    keepConnectionsOnThisThread();  // the application's own connection opens on first contact
    const HitSearch search = textHitAt(window.get(), x, y, budget);
    AccessibleLook look{std::nullopt, search.metUnplacedText || budget.spent()};
    const std::optional<TextHit>& hit = search.hit;
    if (!hit) return look;

    ErrorSlot error;
    const gint count = atspi_text_get_character_count(hit->text.get(), &error);
    if (error.failed() || count <= 0 || hit->offset >= count) return look;
    const bool onCharacter = hit->offset >= 0;
    std::optional<Excerpt> excerpt = excerptAround(hit->text.get(), onCharacter ? hit->offset : 0, count);
    if (!excerpt) return look;
    const QString content = QString::fromUtf8(excerpt->utf8.data(), static_cast<qsizetype>(excerpt->utf8.size()));
    TextAtPoint result;
    result.text.assign(reinterpret_cast<const char16_t*>(content.utf16()), static_cast<size_t>(content.size()));
    result.index = onCharacter ? utf16Index(content, hit->offset - excerpt->start) : -1;
    look.text = std::move(result);
    return look;
}

void prepareAccessibility()
{
    if (!accessibilityReady()) return;
    GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    ErrorSlot error;
    if (desktop) atspi_accessible_get_child_count(desktop.get(), &error);
}

double applicationScale(int32_t pid)
{
    if (pid <= 0) return 1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    if (!in) return 1;
    constexpr size_t MaxEnvironment = 1 << 20;
    std::string environment;
    environment.resize(MaxEnvironment);
    in.read(environment.data(), static_cast<std::streamsize>(MaxEnvironment));
    environment.resize(static_cast<size_t>(in.gcount()));

    double scale = 1;
    size_t begin = 0;
    while (begin < environment.size()) {
        size_t end = environment.find('\0', begin);
        if (end == std::string::npos) end = environment.size();
        const std::string_view entry(environment.data() + begin, end - begin);
        for (std::string_view name : {std::string_view("GDK_SCALE="), std::string_view("QT_SCALE_FACTOR=")}) {
            if (entry.substr(0, name.size()) != name) continue;
            const double value = std::atof(std::string(entry.substr(name.size())).c_str());
            if (value >= 0.25 && value <= 16) scale *= value;
        }
        begin = end + 1;
    }
    return scale;
}

}  // namespace getword
