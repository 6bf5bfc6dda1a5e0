#pragma once
// A small host for the word window library in a test: each scenario runs in a child process
// with its own QApplication on the test program's private X server, in a working directory
// with the scenario's init.dat and pingdu.dat. The host loads "Pelmo.dll", registers recording
// callbacks that answer from a script, posts the capture message and moves the real pointer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include <pelmo.h>

class QWidget;

namespace pelmotest {

struct Scenario {
    std::optional<uint32_t> edition = 936;  // init.dat; none: no file
    std::optional<std::vector<uint8_t>> editionBytes;  // init.dat as these bytes instead
    bool frequencyTable = true;  // pingdu.dat
    bool application = true;  // a QApplication before the body
    std::string qpaPlatform;  // the child's QT_QPA_PLATFORM, when not the private X server
};

// Runs body in a child with a QApplication, in a working directory made for the scenario, and
// fails the calling test with the child's output when the body failed or the child died.
void runScenario(const Scenario& scenario, const std::function<void()>& body);
// The same for a body that reports its own outcome: the child's exit code and output.
struct ScenarioResult {
    int exitCode = -1;
    std::string output;
};
ScenarioResult runScenarioFor(const Scenario& scenario, const std::function<int()>& body);

// The library's six exports, bound by name.
struct Pelmo {
    PelmoGetHzHandle* GetHzHandle = nullptr;
    PelmoSetFindCode* SetFindCode = nullptr;
    PelmoSetFindPYCode* SetFindPYCode = nullptr;
    PelmoSetGetText* SetGetText = nullptr;
    PelmoSetLookupIn* SetLookupIn = nullptr;
    PelmoSetTradion* setTradion = nullptr;

    QWidget* window() const;
    // Registers the four recording callbacks of TestHost.
    void registerHost() const;
};
// Loads the library (nullopt when the load fails) and binds its exports.
std::optional<Pelmo> loadPelmo(std::string* error = nullptr);

// What the recording callbacks answer.
struct HostScript {
    std::u16string text = u"汉字";  // delivered by GetTextProc for the capture message
    int32_t matchedLength = 2;
    std::vector<std::string> codes{"3712  ", "30J   "};
    std::optional<int32_t> codeCount;  // answered instead of the number of codes
    int32_t findCodeAnswer = 1;
    std::optional<uint32_t> ciPinyinOffset;  // written behind the matched part, as a word look-up does
    std::string pinyin;  // GBK, appended by FindPYCodeProc
    std::u16string lookupWrites;  // written into the text by LookupInProc
};

// One callback call as the callback saw it on entry.
struct HostCall {
    enum Kind { GetText, FindCode, FindPYCode, LookupIn } kind;
    uint32_t messageId = 0;  // GetText
    const void* text = nullptr;  // the buffer handed over
    std::u16string textUnits;  // its first 256 units on entry
    const void* second = nullptr;  // pos, codes or pinyin buffer
    const int32_t* matchedLength = nullptr;
    const int32_t* codeCount = nullptr;
    int32_t matchedLengthOnEntry = 0;
    int32_t codeCountOnEntry = 0;
    std::string pinyinOnEntry;  // the 120 bytes handed to FindPYCodeProc
    std::u16string textAfter;  // the first 256 units as the callback left them
};

struct TestHost {
    static HostScript script;
    static std::vector<HostCall> calls;
    static uint32_t captureMessage;  // registered from the capture kit's message name

    static std::vector<HostCall> callsOf(HostCall::Kind kind);
    static int countCaptures();  // GetTextProc calls for the capture message
};

// Moves the real pointer and waits until the server reports it there.
void movePointer(QPoint global);
// Posts the capture notification to the window and lets it be handled.
void postCapture(QWidget* window);
void captureAt(QWidget* window, QPoint global);
// A real button-1 click (or double click) at the pointer's position, through the X server.
void clickAt(QPoint global, int clicks = 1);
// Runs the event loop until condition holds or timeoutMs passes.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000);
void runEvents(int ms);
// What the screen shows in rect (global coordinates).
QImage screenPixels(const QRect& rect);

// The test stand-ins of the pronunciation and user-dictionary libraries write their names, in
// the order they were loaded, to modules.txt in the working directory.
std::vector<std::string> loadedStandIns();
// The pronunciation stand-in: every call as "?" (probe) or "!" (play) and the text's bytes; and
// the sound names whose probe answers 1.
std::vector<std::string> pronounceCalls();
void knowSound(const std::string& ansiName);

// The measures the word window takes from its default font.
struct Measures {
    int charWidth = 0;
    int lineHeight = 0;
};
Measures measuresOf(const QWidget* window);

}  // namespace pelmotest
