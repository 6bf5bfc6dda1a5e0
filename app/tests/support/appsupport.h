#pragma once
// Helpers of the application's tests: a Qt application for a scenario, the stand-in libraries'
// records, stages assembled for the real program, and what a running program shows on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../stubs/stubstate.h"
#include "desktop.h"
#include "testsupport.h"

class QLineEdit;
class QWebEngineView;
class TFormMain;

namespace apptest {

using namespace testsupport;

// The application object as the program makes it, with its graphics settings.
std::unique_ptr<QApplication> makeApplication();

// The records of the stand-ins loaded in this process (loaded by name, as the program does).
StubPelmoState& stubPelmo();
StubKodrinState& stubKodrin();
StubPronounceState& stubPronounce();

// Runs the event loop until condition holds or timeout passes.
bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// What the user does, delivered as the window system delivers it. A click goes to the widget's
// window at the widget's point (centre by default), which finds the widget lying there and gives
// it the focus as a click does; keys go to the window, which hands them to its focus widget.
void clickOn(QWidget* widget, QPoint at = {}, Qt::KeyboardModifiers modifiers = {});
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Each character as one key that types it, as a keyboard or an input method gives it.
void typeText(QWidget* window, const QString& text);
// A field (a line edit, or a choice list's field) clicked into, then emptied with Ctrl+A and
// Backspace, or typed into.
void emptyField(QLineEdit* field);
void typeInto(QLineEdit* field, const QString& text);

// The form's web view, once the web engine has started after the window's first showing (the
// event loop runs until then); null when it does not within 30 s.
QWebEngineView* webView(TFormMain& form);
// The result page's HTML as the web view has it now (empty before the view exists).
QString pageHtml(TFormMain& form);
// Waits until the result page holds text; false when it did not within timeout.
bool pageShows(TFormMain& form, const QString& text, std::chrono::milliseconds timeout);

// What the program handed its word window, recorded on the way through the word window's
// callbacks, which still answer.
struct WordWindowRecord {
    int shown = 0;  // captures that the word window completed
    std::u16string text;  // the word it shows (the matched length of the captured text)
    std::vector<std::string> codes;
    std::string pinyin;  // GBK, as the word window gets it
};
// Puts the recording between form's word window and its callbacks (one form at a time).
const WordWindowRecord& recordWordWindow(TFormMain& form);

// A folder that holds a copy of the staged program, the platform library, the web module and
// the chosen libraries (paths of .so files), to be started as a stage of its own.
class TestStage {
public:
    explicit TestStage(const std::vector<std::string>& libraries);
    const std::string& dir() const { return dir_->path(); }
    std::string program() const { return dir() + "/Zuvdex"; }
    // Starts the program in the stage on the private desktop, its accessibility switched on,
    // without the build's library path, in its own mutex namespace (namespaceName).
    std::unique_ptr<ChildProcess> start(const std::string& namespaceName) const;

private:
    std::unique_ptr<testsupport::TempDir> dir_;
};

// The GTK test window (helpers/gtk_text_window.c) showing text at (x, y) on the private desktop,
// and the screen centre of each of its characters as the window reports them.
struct GtkTextWindow {
    std::unique_ptr<ChildProcess> process;
    std::map<int, QPoint> centres;  // character index → screen point
};
GtkTextWindow showGtkText(const std::string& text, int x, int y, std::vector<std::string> env = {});
// Any helper program that reports its characters the same way ("char INDEX CX CY", "ready").
GtkTextWindow showTextWindow(const std::vector<std::string>& argv, std::vector<std::string> env = {});

// Writes a small set of the dictionary view's data files into dir, each replaced whole at once
// (test programs that share a working directory may write it at the same time): the list holds
// 学 (9040) and 习 (1730), the characters that the stand-in code book knows, and the dictionary
// an entry of 学.
void writeDictionaryFiles(const std::string& dir);

// A suite of tests on the private desktop, which lives while the suite runs; the working
// directory gets the small dictionary files that every main window reads at creation.
class DesktopSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        desktop_ = std::make_unique<PrivateDesktop>();
        writeDictionaryFiles(".");
    }
    static void TearDownTestSuite() { desktop_.reset(); }

private:
    static inline std::unique_ptr<PrivateDesktop> desktop_;
};

// Folder of the stand-in libraries (the test programs' own) and of their variants (variants/).
std::string stubDir();

// The title of every top-level window that the process shows.
std::vector<std::string> windowTitles(pid_t pid);
// Texts that the process's accessible objects show (names and text contents), in tree order.
std::vector<std::string> accessibleTexts(pid_t pid);
// The desktop's accessibility switch (org.a11y.Status IsEnabled) on the session bus.
bool accessibilityEnabled();
void setAccessibilityEnabled(bool enabled);
// True when the process has mapped a file whose name ends with name.
bool hasMapped(pid_t pid, const std::string& name);

}  // namespace apptest
