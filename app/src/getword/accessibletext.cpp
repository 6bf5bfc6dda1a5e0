#include "accessibletext.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <QString>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace getword {

namespace {

// Owning handles for the GObject and GLib values that AT-SPI hands out.
struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GString8 = std::unique_ptr<gchar, GFreeDeleter>;

// Clears an error left by a call; the caller reads the answer to know it failed.
class ErrorSlot {
public:
    ~ErrorSlot() { clear(); }
    GError** operator&() { clear(); return &error_; }
    bool failed() const { return error_ != nullptr; }

private:
    void clear()
    {
        if (error_) g_error_free(error_);
        error_ = nullptr;
    }
    GError* error_ = nullptr;
};

bool accessibilityReady()
{
    static const bool ready = [] {
        if (atspi_init() > 1) return false;  // 0 started, 1 already running
        atspi_set_timeout(static_cast<gint>(AccessibilityTimeout.count()), static_cast<gint>(AccessibilityTimeout.count()));
        return true;
    }();
    return ready;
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
GObjectPtr<AtspiAccessible> showingWindowAt(AtspiAccessible* app, int x, int y)
{
    ErrorSlot error;
    const gint count = atspi_accessible_get_child_count(app, &error);
    for (gint i = 0; i < count; ++i) {
        GObjectPtr<AtspiAccessible> window(atspi_accessible_get_child_at_index(app, i, &error));
        if (window && hasState(window.get(), ATSPI_STATE_SHOWING) && containsPoint(window.get(), x, y)) return window;
    }
    return nullptr;
}

// The deepest object under the point, or its nearest ancestor that has text.
GObjectPtr<AtspiText> deepestTextAt(GObjectPtr<AtspiAccessible> object, int x, int y)
{
    ErrorSlot error;
    for (int depth = 0; depth < 64; ++depth) {
        GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(object.get()));
        if (!component) break;
        GObjectPtr<AtspiAccessible> child(
            atspi_component_get_accessible_at_point(component.get(), x, y, ATSPI_COORD_TYPE_SCREEN, &error));
        if (!child || child.get() == object.get()) break;
        object = std::move(child);
    }
    for (int up = 0; up < 2 && object; ++up) {
        if (AtspiText* text = atspi_accessible_get_text_iface(object.get())) return GObjectPtr<AtspiText>(text);
        object.reset(atspi_accessible_get_parent(object.get(), &error));
    }
    return nullptr;
}

bool characterCovers(AtspiText* text, gint offset, int x, int y)
{
    ErrorSlot error;
    std::unique_ptr<AtspiRect, GFreeDeleter> box(
        atspi_text_get_character_extents(text, offset, ATSPI_COORD_TYPE_SCREEN, &error));
    return box && box->width > 0 && box->height > 0 && x >= box->x && x < box->x + box->width && y >= box->y &&
           y < box->y + box->height;
}

// The line that holds offset, as [start, end) in characters, with its text; cut to the
// window of TextWindowChars characters on either side of offset.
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

std::optional<TextAtPoint> accessibleTextAt(int32_t pid, int x, int y, double scale)
{
    if (pid <= 0 || !accessibilityReady()) return std::nullopt;
    if (!(scale > 0)) scale = 1;
    x = static_cast<int>(std::floor(x / scale));
    y = static_cast<int>(std::floor(y / scale));

    GObjectPtr<AtspiAccessible> app = applicationOf(pid);
    if (!app) return std::nullopt;
    GObjectPtr<AtspiAccessible> window = showingWindowAt(app.get(), x, y);
    if (!window) return std::nullopt;
    GObjectPtr<AtspiText> text = deepestTextAt(std::move(window), x, y);
    if (!text) return std::nullopt;

    ErrorSlot error;
    const gint count = atspi_text_get_character_count(text.get(), &error);
    if (error.failed() || count <= 0) return std::nullopt;
    const gint offset = atspi_text_get_offset_at_point(text.get(), x, y, ATSPI_COORD_TYPE_SCREEN, &error);
    // Past the end some toolkits answer -1, others the length: only a character whose box
    // holds the point counts.
    const bool onCharacter = !error.failed() && offset >= 0 && offset < count && characterCovers(text.get(), offset, x, y);

    std::optional<Excerpt> excerpt = excerptAround(text.get(), onCharacter ? offset : 0, count);
    if (!excerpt) return std::nullopt;
    const QString content = QString::fromUtf8(excerpt->utf8.data(), static_cast<qsizetype>(excerpt->utf8.size()));
    TextAtPoint result;
    result.text.assign(reinterpret_cast<const char16_t*>(content.utf16()), static_cast<size_t>(content.size()));
    result.index = onCharacter ? utf16Index(content, offset - excerpt->start) : -1;
    return result;
}

void prepareAccessibility()
{
    if (!accessibilityReady()) return;
    GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    ErrorSlot error;
    if (desktop) atspi_accessible_get_child_count(desktop.get(), &error);
}

void enableDesktopAccessibility()
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) g_error_free(error);
        return;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(AccessibilityTimeout.count()) * 5, nullptr, &error);
    if (reply) g_variant_unref(reply);
    if (error) g_error_free(error);
    g_object_unref(bus);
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
