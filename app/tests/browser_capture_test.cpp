// Capture over web pages in Firefox (Debian's firefox-esr) and Chromium, end to end on the sample
// installation: this test program plays the dictionary application with the staged libraries
// and data (working directory: the stage), the browser starts afresh on a local page in large
// type, and the pointer glides onto its characters on a private X server. The word window shows
// the words of the sample user dictionary and word code book beside the pointer, also at the
// first rest after the browser started, whichever of the two programs started first.
#include <gtest/gtest.h>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "browser.h"
#include "formmain.h"
#include "stage_environment.h"

using namespace apptest;

namespace {

class BrowserCapture : public DesktopSuite {};

constexpr int BrowserWidth = 1000;
constexpr int BrowserHeight = 700;

const std::string Sentence = measuredPage("<p data-measured>学习中文的电子字典很好用</p>");

// Texts in sections within sections, in sections that draw no box of their own, and in an
// iframe. The pointer rests on them from the bottom up, so that the word window of one rest
// never lies over the next.
const std::string Nested = measuredPage(
    "<main><section aria-label=\"lesson\"><div><article><div>"
    "<p data-measured>我们用四角号码查字</p>"
    "</div></article></div></section></main>"
    "<section style=\"display: contents\"><div style=\"display: contents\">"
    "<p data-measured>字形编码</p>"
    "</div></section>"
    "<iframe style=\"border: 0; width: 900px; height: 120px\" srcdoc=\"<!DOCTYPE html><meta charset=utf-8>"
    "<body style='margin: 0; font: 48px WenQuanYi Micro Hei'><div><section>"
    "<p data-measured>汉字输入很方便</p></section></div></body>\"></iframe>");

struct Rest {
    int index;  // of the character in the page's measured text
    std::u16string word;
    int rests = 1;  // the pointer comes to rest there this often at most, from elsewhere each time
};

// Where no window lies.
const QPoint BareDesktop(1270, 1015);

// The program on the sample installation, capture on as it starts. page() gives the browser's
// page, started before the program or by page() itself. The pointer rests on each character of
// rests in turn: the word window shows its word, 10 right of and 5 below the pointer.
void restsShowWords(const std::function<const BrowserPage&()>& page, const std::vector<Rest>& rests)
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    ASSERT_FALSE(form.setupStopped()) << testing::PrintToString(boxes.lines());
    const WordWindowRecord& handed = recordWordWindow(form);
    form.show();
    auto* wordWindow = static_cast<QWidget*>(form.WordWindow);
    ASSERT_TRUE(wordWindow);
    processEventsUntil([] { return false; }, 1500ms);  // the web view's start-up

    const BrowserPage& browser = page();
    ASSERT_TRUE(browser.shown()) << browser.log();
    for (const Rest& rest : rests) {
        SCOPED_TRACE(rest.index);
        const QPoint point = browser.centres().at(rest.index);
        bool shown = false;
        for (int attempt = 0; attempt < rest.rests && !shown; ++attempt) {
            if (attempt > 0) glidePointer(BareDesktop.x(), BareDesktop.y());
            const int before = handed.shown;
            glidePointer(point.x(), point.y());
            shown = processEventsUntil([&] { return handed.shown > before && wordWindow->isVisible(); }, 5s);
        }
        EXPECT_TRUE(shown) << "no word window";
        EXPECT_EQ(platform::utf16ToUtf8(handed.text), platform::utf16ToUtf8(rest.word));
        EXPECT_EQ(wordWindow->geometry().topLeft(), point + QPoint(10, 5));
    }
    EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
}

void expectInChild(const std::function<void()>& scenario)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The sample installation's registry and drive C: lie beside the staged program, not beside
    // this one.
    ASSERT_TRUE(zuvdata::useSampleStage(testsupport::stageDir(), false));
    auto child = testsupport::runInChild(
        [&] {
            scenario();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        testsupport::stageDir());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// The usual order: the program runs and has turned the desktop's accessibility on (a browser
// reads it as it starts), then the user opens a page; the first rest on it finds the text while
// the browser still fills in where its text lies.
void pageOpenedAfterZuvdex(const BrowserLaunch& launch, const std::string& html, const std::vector<Rest>& rests)
{
    expectInChild([&] {
        std::unique_ptr<BrowserPage> browser;
        restsShowWords(
            [&]() -> const BrowserPage& {
                EXPECT_TRUE(processEventsUntil(accessibilityEnabled, 5s)) << "capture left the switch off";
                browser = std::make_unique<BrowserPage>(launch, html);
                return *browser;
            },
            rests);
    });
}

// The browser started first, on a desktop whose accessibility was off.
void pageOpenedBeforeZuvdex(const BrowserLaunch& launch, const std::vector<Rest>& rests)
{
    expectInChild([&] {
        setAccessibilityEnabled(false);
        BrowserPage browser(launch, Sentence);
        restsShowWords([&]() -> const BrowserPage& { return browser; }, rests);
    });
}

}  // namespace

TEST_F(BrowserCapture, FirefoxStartedAfterZuvdex)
{
    pageOpenedAfterZuvdex(firefoxEsr(BrowserWidth, BrowserHeight), Sentence, {{5, u"电子字典"}, {0, u"学习"}});
}

// Firefox joins the accessibility bus a moment after capture turns the desktop's accessibility
// on, which the first rest may come before.
TEST_F(BrowserCapture, FirefoxStartedBeforeZuvdex)
{
    pageOpenedBeforeZuvdex(firefoxEsr(BrowserWidth, BrowserHeight), {{5, u"电子字典", 4}, {0, u"学习"}});
}

// Chromium shows its pages to capture without --force-renderer-accessibility once capture asks
// it for them, as a screen reader does.
TEST_F(BrowserCapture, ChromiumStartedAfterZuvdex)
{
    pageOpenedAfterZuvdex(chromium(BrowserWidth, BrowserHeight), Sentence, {{5, u"电子字典"}, {0, u"学习"}});
}

// Started before, Chromium joins the accessibility bus only when told to (as /etc/chromium.d/ can
// tell it): capture asks it for its pages as capture begins.
TEST_F(BrowserCapture, ChromiumOnTheBusBeforeZuvdex)
{
    pageOpenedBeforeZuvdex(chromium(BrowserWidth, BrowserHeight, {"ACCESSIBILITY_ENABLED=1"}),
                           {{5, u"电子字典"}, {0, u"学习"}});
}

TEST_F(BrowserCapture, TextsInNestedSectionsAndAnIframe)
{
    pageOpenedAfterZuvdex(firefoxEsr(BrowserWidth, BrowserHeight), Nested,
                          {{13, u"汉字输入"}, {9, u"字形编码"}, {3, u"四角号码"}, {7, u"查字"}});
}
