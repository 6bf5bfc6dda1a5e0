#include "word_host.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <codebook/codebook_writers.h>
#include <desktop.h>
#include <platform/loader.h>
#include <platform/messages.h>
#include <registered_message_event.h>
#include <testsupport.h>
#include <wordwindow/frequency_writer.h>


namespace pelmotest {

namespace {

// Every test program gets an X server of its own, so that pointer moves meet no other test.
class DesktopEnvironment : public testing::Environment {
public:
    void SetUp() override { display_ = std::make_unique<testsupport::PrivateDesktop>(); }
    void TearDown() override { display_.reset(); }

private:
    std::unique_ptr<testsupport::PrivateDesktop> display_;
};

// Adding the environment during static initialisation lets gtest set up the private X server once
// for the whole program. gtest owns the environment from then on.
[[maybe_unused]] testing::Environment* const Desktop = testing::AddGlobalTestEnvironment(new DesktopEnvironment);

// Copies the buffer's full CapturedTextUnits units, zeros included, so the recorded text shows
// what lies beyond a terminator.
std::u16string unitsOf(const char16_t* text) { return std::u16string(text, CapturedTextUnits); }

int32_t onGetText(uint32_t messageId, char16_t* text, int32_t* pos)
{
    HostCall call{HostCall::GetText};
    call.messageId = messageId;
    call.text = text;
    call.second = pos;
    call.textUnits = unitsOf(text);
    int32_t answer = 0;
    // Only the capture message gets the script's text and the answer 1. Every other id, such as a
    // Qt event type, gets 0 and leaves the buffer alone.
    if (messageId == TestHost::captureMessage) {
        const std::u16string& delivered = TestHost::script.text;
        // The text is cut off to leave room for the terminator.
        const size_t n = std::min<size_t>(delivered.size(), CapturedTextUnits - 1);
        std::copy_n(delivered.begin(), n, text);
        text[n] = 0;
        answer = 1;
    }
    call.textAfter = unitsOf(text);
    TestHost::calls.push_back(call);
    return answer;
}

int32_t onFindCode(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    const HostScript& script = TestHost::script;
    HostCall call{HostCall::FindCode};
    call.text = text;
    call.textUnits = unitsOf(text);
    call.second = codes;
    call.matchedLength = matchedLength;
    call.codeCount = codeCount;
    // The counters are recorded before they are overwritten; this is how the tests see what the
    // previous capture left behind.
    call.matchedLengthOnEntry = *matchedLength;
    call.codeCountOnEntry = *codeCount;
    const size_t filled = std::min<size_t>(script.codes.size(), MaxCodeSlots);
    for (size_t i = 0; i < filled; ++i) std::memcpy(codes[i].text, script.codes[i].data(), sizeof(CodeSlot));
    *matchedLength = script.matchedLength;
    *codeCount = script.codeCount.value_or(static_cast<int32_t>(script.codes.size()));
    // Acts out a word's pinyin offset placed behind the matched units: a zero, then the low 16
    // bits, then the high 16 bits. This is done only if the three units fit in the buffer.
    if (script.ciPinyinOffset && script.matchedLength + 2 < CapturedTextUnits) {
        text[script.matchedLength] = 0;
        text[script.matchedLength + 1] = static_cast<char16_t>(*script.ciPinyinOffset);
        text[script.matchedLength + 2] = static_cast<char16_t>(*script.ciPinyinOffset >> 16);
    }
    call.textAfter = unitsOf(text);
    TestHost::calls.push_back(call);
    // This answer decides whether captureStep treats the capture as refused.
    return script.findCodeAnswer;
}

int32_t onFindPYCode(char16_t* text, char* pinyin)
{
    HostCall call{HostCall::FindPYCode};
    call.text = text;
    call.textUnits = unitsOf(text);
    call.second = pinyin;
    call.pinyinOnEntry.assign(pinyin, PinyinTextBytes);
    const std::string& appended = TestHost::script.pinyin;
    // Appends after whatever the buffer already holds, always keeping one byte free for a
    // terminator.
    std::memcpy(pinyin + strnlen(pinyin, PinyinTextBytes), appended.data(),
                std::min(appended.size(), PinyinTextBytes - 1 - strnlen(pinyin, PinyinTextBytes)));
    call.textAfter = unitsOf(text);
    TestHost::calls.push_back(call);
    return 1;
}

int32_t onLookupIn(char16_t* text)
{
    HostCall call{HostCall::LookupIn};
    call.text = text;
    call.textUnits = unitsOf(text);
    const std::u16string& written = TestHost::script.lookupWrites;
    // Overwrites the start of the buffer with no terminator, so the units after it remain.
    std::copy_n(written.begin(), std::min<size_t>(written.size(), CapturedTextUnits - 1), text);
    call.textAfter = unitsOf(text);
    TestHost::calls.push_back(call);
    return 1;
}

// Counts button releases that reach the application: the end of a real click.
class ReleaseCounter : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only releases delivered to widgets are counted.
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) ++releases;
        return false;
    }
};

}  // namespace

HostScript TestHost::script;
std::vector<HostCall> TestHost::calls;
uint32_t TestHost::captureMessage = 0;

std::vector<HostCall> TestHost::callsOf(HostCall::Kind kind)
{
    std::vector<HostCall> result;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
                 [kind](const HostCall& call) { return call.kind == kind; });
    return result;
}

int TestHost::countCaptures()
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const HostCall& call) {
        return call.kind == HostCall::GetText && call.messageId == captureMessage;
    }));
}

ScenarioResult runScenarioFor(const Scenario& scenario, const std::function<int()>& body)
{
    testsupport::TempDir workDir;
    if (scenario.editionBytes)
        workDir.write("init.dat", *scenario.editionBytes);
    else if (scenario.edition)
        workDir.write("init.dat", zuvdata::codebook::writeEdition(*scenario.edition));
    if (scenario.frequencyTable) workDir.write("pingdu.dat", zuvdata::wordwindow::writeFrequencyTable({}));
    // Statics such as TestHost::calls live separately in each child. Only the exit code and the
    // output come back to the parent.
    const testsupport::ChildResult result = testsupport::runInChild(
        [&body, &scenario] {
            TestHost::captureMessage = platform::registerWindowMessage("TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG");
            if (!scenario.application) return body();
            // The platform has to be set before the QApplication is created for Qt to use it.
            if (!scenario.qpaPlatform.empty()) setenv("QT_QPA_PLATFORM", scenario.qpaPlatform.c_str(), 1);
            // These are static because QApplication keeps references to argc and argv for as long
            // as it exists.
            static int argc = 1;
            static char name[] = "pelmo-test";
            static char* argv[] = {name, nullptr};
            QApplication application(argc, argv);
            return body();
        },
        workDir.path());
    return {result.exitCode, result.output};
}

void runScenario(const Scenario& scenario, const std::function<void()>& body)
{
    const ScenarioResult result = runScenarioFor(scenario, [&body] {
        body();
        // Failures inside the child reach the parent only through this exit code.
        return testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

QWidget* Pelmo::window() const { return static_cast<QWidget*>(GetHzHandle()); }

void Pelmo::registerHost() const
{
    SetGetText(onGetText);
    SetFindCode(onFindCode);
    SetFindPYCode(onFindPYCode);
    SetLookupIn(onLookupIn);
}

std::optional<Pelmo> loadPelmo(std::string* error)
{
    platform::ModuleHandle module = platform::loadLibrary("Pelmo.dll", error);
    if (!module) return std::nullopt;
    // Casts each export to the type of its slot, and reports whether the export exists.
    const auto bind = [module](auto*& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(platform::getProcAddress(module, name));
        return slot != nullptr;
    };
    Pelmo pelmo;
    // Loading fails unless all six exports are found.
    if (!bind(pelmo.GetHzHandle, "GetHzHandle") || !bind(pelmo.SetFindCode, "SetFindCode") ||
        !bind(pelmo.SetFindPYCode, "SetFindPYCode") || !bind(pelmo.SetGetText, "SetGetText") ||
        !bind(pelmo.SetLookupIn, "SetLookupIn") || !bind(pelmo.setTradion, "setTradion")) {
        if (error) *error = "an export is missing";
        return std::nullopt;
    }
    return pelmo;
}

void movePointer(QPoint global)
{
    QCursor::setPos(global);
    // Waits up to a second for the pointer to report the new point, then processes events so the
    // window sees the move.
    waitUntil([global] { return QCursor::pos() == global; }, 1000);
    QCoreApplication::processEvents();
}

void postCapture(QWidget* window)
{
    QCoreApplication::postEvent(window, new RegisteredMessageEvent(TestHost::captureMessage));
    // Flushing the posted event runs captureStep before the function returns.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void captureAt(QWidget* window, QPoint global)
{
    movePointer(global);
    postCapture(window);
}

void clickAt(QPoint global, int clicks)
{
    movePointer(global);
    ReleaseCounter counter;
    qApp->installEventFilter(&counter);
    ASSERT_TRUE(testsupport::clickFirstButton(clicks));
    // The click counts as finished only once all its releases have reached a widget.
    EXPECT_TRUE(waitUntil([&counter, clicks] { return counter.releases >= clicks; }));
    qApp->removeEventFilter(&counter);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void runEvents(int ms) { QTest::qWait(ms); }

QImage screenPixels(const QRect& rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::vector<std::string> loadedStandIns()
{
    std::vector<std::string> names;
    // Reads the file from the working directory, one name per line.
    std::ifstream in("modules.txt");
    for (std::string line; std::getline(in, line);) names.push_back(line);
    return names;
}

namespace {

template <typename Fn>
Fn* standInExport(const char* name)
{
    platform::ModuleHandle module = platform::loadLibrary("Pronounce.dll");
    return module ? reinterpret_cast<Fn*>(platform::getProcAddress(module, name)) : nullptr;
}

}  // namespace

std::vector<std::string> pronounceCalls()
{
    auto* count = standInExport<int32_t()>("StandInCallCount");
    auto* call = standInExport<const char*(int32_t)>("StandInCall");
    std::vector<std::string> calls;
    if (!count || !call) return calls;
    // count() is called on every iteration.
    for (int32_t i = 0; i < count(); ++i) calls.push_back(call(i));
    return calls;
}

void knowSound(const std::string& ansiName)
{
    if (auto* know = standInExport<void(const char*)>("StandInKnowSound")) know(ansiName.c_str());
}

Measures measuresOf(const QWidget* window)
{
    const QFontMetrics metrics(window->font());
    // These measures are meant to match the window's CharWidth and LineHeight, which the size
    // tests depend on.
    return {metrics.averageCharWidth(), metrics.height() + metrics.leading()};
}

}  // namespace pelmotest
