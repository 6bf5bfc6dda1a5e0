// Before Qt, which defines "signals" as a keyword that GDBus uses as a name.
#include <gio/gio.h>

#include "appsupport.h"

#include <sstream>

#include <atspi/atspi.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <platform/codepage.h>
#include <platform/loader.h>

#include "capturecallbacks.h"
#include "dictionary/dictionary_writers.h"
#include "formmain.h"
#include "startup/environment.h"
#include <testsupport.h>

#include "x11/x11windows.h"

namespace fs = std::filesystem;

namespace apptest {

// argc and argv are static because QApplication needs them valid for its whole lifetime. The event
// dispatch and graphics plan are applied before the QApplication is built.
std::unique_ptr<QApplication> makeApplication()
{
    static int argc = 1;
    static char name[] = "zuvdex-test";
    static char* argv[] = {name, nullptr};
    startup::applyEventDispatch();
    startup::applyGraphics(startup::planStartup(startup::readEnvironment()));
    return std::make_unique<QApplication>(argc, argv);
}

template <typename State>
State& stubState(const char* library)
{
    platform::ModuleHandle module = platform::loadLibrary(library);
    auto* state = module ? reinterpret_cast<State* (*)()>(platform::getProcAddress(module, "StubState")) : nullptr;
    if (!state) throw std::runtime_error(std::string("no stand-in for ") + library);
    return *state();
}

StubPelmoState& stubPelmo() { return stubState<StubPelmoState>("Pelmo.dll"); }
StubKodrinState& stubKodrin() { return stubState<StubKodrinState>("Kodrin.dll"); }
StubPronounceState& stubPronounce() { return stubState<StubPronounceState>("Pronounce.dll"); }

// The condition is checked before each round, so a condition that already holds returns at once.
// Each round processes events for at most 10 ms, and a timeout yields false.
bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void clickOn(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    // QPoint::isNull is true for (0, 0), so an explicit (0, 0) also means the centre.
    if (at.isNull()) at = widget->rect().center();
    QWidget* window = widget->window();
    // The click goes to the top-level window's handle at the widget's point mapped into window
    // coordinates, much as a real click would arrive.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, modifiers, widget->mapTo(window, at));
}

void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the top-level window, so the key reaches whichever widget has the focus.
    QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

void typeText(QWidget* window, const QString& text)
{
    // Each character goes as text with Key_unknown, so any character, CJK included, can be typed
    // without a key for it.
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, window->window()->windowHandle(), Qt::Key_unknown, QString(character), {});
}

void emptyField(QLineEdit* field)
{
    clickOn(field);
    // Select all, then delete, leaving the field empty whatever it held.
    pressKey(field, Qt::Key_A, Qt::ControlModifier);
    pressKey(field, Qt::Key_Backspace);
}

void typeInto(QLineEdit* field, const QString& text)
{
    clickOn(field);
    typeText(field, text);
}

QWebEngineView* webView(TFormMain& form)
{
    // May still return null once the 30 s wait ends.
    processEventsUntil([&] { return form.CppWebBrowser1 != nullptr; }, 30s);
    return form.CppWebBrowser1;
}

QString pageHtml(TFormMain& form)
{
    if (!form.CppWebBrowser1) return {};
    QString html;
    bool done = false;
    // toHtml answers asynchronously; the callback sets done, and events are processed for up to 5
    // s. If no answer arrives in time, the result is empty.
    form.CppWebBrowser1->page()->toHtml([&](const QString& text) {
        html = text;
        done = true;
    });
    processEventsUntil([&] { return done; }, 5s);
    return html;
}

bool pageShows(TFormMain& form, const QString& text, std::chrono::milliseconds timeout)
{
    // Every poll requests a fresh HTML snapshot, and each request can itself wait up to 5 s.
    return processEventsUntil([&] { return pageHtml(form).contains(text); }, timeout);
}

namespace {

// One record shared by both wrappers; recordWordWindow resets it.
WordWindowRecord wordWindowRecord;

// Wraps the form's OnFindCode. On success it keeps the matched text and each code's whole
// fixed-width slot, blank padding included.
int32_t recordFindCode(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    const int32_t answer = OnFindCode(text, codes, matchedLength, codeCount);
    if (answer) {
        wordWindowRecord.text.assign(text, static_cast<size_t>(*matchedLength));
        wordWindowRecord.codes.clear();
        for (int32_t i = 0; i < *codeCount; ++i) wordWindowRecord.codes.emplace_back(codes[i].text, sizeof codes[i].text);
    }
    return answer;
}

// Records the pinyin and counts a shown word on every call, whatever the answer.
int32_t recordFindPYCode(char16_t* text, char* pinyin)
{
    const int32_t answer = OnFindPYCode(text, pinyin);
    wordWindowRecord.pinyin = pinyin;
    ++wordWindowRecord.shown;
    return answer;
}

}  // namespace

// Clears the record, then routes the word window library's find callbacks through the recording
// wrappers. The returned reference is to static storage that later calls overwrite.
const WordWindowRecord& recordWordWindow(TFormMain& form)
{
    wordWindowRecord = {};
    form.Pelmo.SetFindCode(recordFindCode);
    form.Pelmo.SetFindPYCode(recordFindPYCode);
    return wordWindowRecord;
}

std::string stubDir() { return STUB_DIR; }

void writeDictionaryFiles(const std::string& dir)
{
    namespace zd = zuvdata::dictionary;
    const auto gbk = [](std::u16string_view text) { return platform::fromUtf16(text, platform::CodePageGbk); };
    zd::ZdCharacter xue{u'学', 8, u'子', zd::StructureTopBottom, {}};
    xue.entries.push_back({zd::SectionExplanation, u"xué", "xue2", u"to study", {}});
    const zd::DictionaryFiles dictionary = zd::writeDictionary({xue});
    const zd::EnglishFiles english = zd::writeEnglish({{u"学", u"to study"}}, {{u"学习", u"to learn"}});
    const std::pair<const char*, zd::Bytes> files[] = {
        {"jtzi0.txt", zd::writeCharacterList({{"9040", gbk(u"学")}, {"1730", gbk(u"习")}})},
        {"htmlhead.txt", zd::writePageHead(zd::samplePageHead())},
        {"engHZ.idx", english.characterIndex},
        {"engCI.idx", english.wordIndex},
        {"english.dat", english.data},
        {"zd.dat", dictionary.zd},
        {"yx.dat", dictionary.yx},
        {"tif.idx", zd::writePictureIndex({})},
    };
    // Each file is written under a pid-tagged temporary name and then renamed into place. A reader
    // never sees a half-written file, and concurrent writers do not collide.
    for (const auto& [name, bytes] : files) {
        const fs::path target = fs::path(dir) / name;
        const fs::path temporary = target.string() + "." + std::to_string(getpid()) + ".tmp";
        testsupport::writeFile(temporary.string(), bytes);
        fs::rename(temporary, target);
    }
}

TestStage::TestStage(const std::vector<std::string>& libraries) : dir_(std::make_unique<testsupport::TempDir>())
{
    const fs::path stage = testsupport::stageDir();
    // A copy, not a link: the program takes its folder from its own file.
    fs::copy_file(stage / "Zuvdex", dir() + "/Zuvdex");
    fs::create_symlink(stage / "libzuvplatform.so", dir() + "/libzuvplatform.so");
    fs::create_symlink(stage / "libZuvdexWeb.so", dir() + "/libZuvdexWeb.so");
    // Each library is linked under its own file name, so a variant from a subfolder still appears
    // as, for example, libPelmo.so.
    for (const std::string& library : libraries)
        fs::create_symlink(library, dir() + "/" + fs::path(library).filename().string());
    writeDictionaryFiles(dir());
}

std::unique_ptr<ChildProcess> TestStage::start(const std::string& namespaceName) const
{
    ChildProcess::Options options;
    options.workDir = dir();
    // Unsetting LD_LIBRARY_PATH keeps the loader from taking libraries from the test's own path
    // instead of the stage.
    options.unsetEnv = {"LD_LIBRARY_PATH"};
    // Accessibility is forced on so that accessibleTexts can read the program's boxes. Each stage
    // gets its own registry file.
    options.setEnv = {"ZUV_NAMESPACE=" + namespaceName, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                      "ZUV_REGISTRY=" + dir() + "/registry.reg"};
    options.captureOutput = false;
    return std::make_unique<ChildProcess>(std::vector<std::string>{program()}, options);
}

std::vector<std::string> windowTitles(pid_t pid)
{
    std::vector<std::string> titles;
    for (x11::WindowId window : x11::topLevelWindows())
        if (x11::windowPid(window) == pid) titles.push_back(x11::windowTitle(window));
    return titles;
}

namespace {

// Gathers non-empty names and text contents depth-first, stopping below depth 32. The GError is
// cleared after each call because GLib requires a null error before it is passed again.
void collectTexts(AtspiAccessible* object, std::vector<std::string>& texts, int depth)
{
    if (!object || depth > 32) return;
    GError* error = nullptr;
    if (gchar* name = atspi_accessible_get_name(object, &error)) {
        if (*name) texts.emplace_back(name);
        g_free(name);
    }
    if (error) g_clear_error(&error);
    if (AtspiText* text = atspi_accessible_get_text_iface(object)) {
        if (gchar* content = atspi_text_get_text(text, 0, -1, &error)) {
            if (*content) texts.emplace_back(content);
            g_free(content);
        }
        if (error) g_clear_error(&error);
        g_object_unref(text);
    }
    const gint count = atspi_accessible_get_child_count(object, &error);
    if (error) g_clear_error(&error);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
        if (error) g_clear_error(&error);
        collectTexts(child, texts, depth + 1);
        if (child) g_object_unref(child);
    }
}

}  // namespace

std::vector<std::string> accessibleTexts(pid_t pid)
{
    std::vector<std::string> texts;
    // atspi_init returns 0 on first setup and 1 if already set up, so anything above 1 is a
    // failure and yields no texts.
    if (atspi_init() > 1) return texts;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(desktop, &error);
    if (error) g_clear_error(&error);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        if (error) g_clear_error(&error);
        if (!app) continue;
        if (static_cast<pid_t>(atspi_accessible_get_process_id(app, &error)) == pid) {
            // Clearing the cache makes every poll read the current texts, not those seen before.
            atspi_accessible_clear_cache(app);
            collectTexts(app, texts, 0);
        }
        if (error) g_clear_error(&error);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return texts;
}

bool accessibilityEnabled()
{
    // Reads the IsEnabled property of the accessibility bus. A missing session bus or a failed
    // call counts as disabled.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                                  "Get", g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"),
                                                  G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    bool enabled = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        enabled = g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return enabled;
}

void setAccessibilityEnabled(bool enabled)
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    // Any failure is ignored; nothing reports whether the setting took.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(enabled)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    g_object_unref(bus);
}

// Each line of /proc/<pid>/maps ends with the mapped path, so a suffix match finds a library by
// its file name from any folder. A process that has ended gives an unreadable file and false.
bool hasMapped(pid_t pid, const std::string& name)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0) return true;
    return false;
}

GtkTextWindow showTextWindow(const std::vector<std::string>& argv, std::vector<std::string> env)
{
    GtkTextWindow window;
    ChildProcess::Options options;
    options.setEnv = std::move(env);
    window.process = std::make_unique<ChildProcess>(argv, options);
    // Reads lines until "ready" or until a 20 s read gets none. A line "char i x y" stores the
    // centre of character i, and any other line is skipped.
    while (auto line = window.process->readLine(20s)) {
        if (*line == "ready") break;
        std::istringstream fields(*line);
        std::string word;
        int index = 0, cx = 0, cy = 0;
        if (fields >> word >> index >> cx >> cy && word == "char") window.centres[index] = QPoint(cx, cy);
    }
    return window;
}

GtkTextWindow showGtkText(const std::string& text, int x, int y, std::vector<std::string> env)
{
    // The helper program's path comes from GTK_TEXT_WINDOW. The text and position go as its
    // arguments.
    return showTextWindow({GTK_TEXT_WINDOW, text, std::to_string(x), std::to_string(y)}, std::move(env));
}

}  // namespace apptest
