// The capture step, the window's size and place, hiding, activation and the icon clicks, with a
// host that posts the capture message while the real pointer rests on a point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <platform/codepage.h>

#include <testsupport.h>

#include "word_host.h"

using namespace pelmotest;

namespace {

// The loaded library, its word window, and the font measures that the expected sizes are computed
// from.
struct Loaded {
    Pelmo pelmo;
    QWidget* window;
    Measures measures;
};

Loaded loadWithHost()
{
    std::string error;
    auto pelmo = loadPelmo(&error);
    if (!pelmo) {
        // The scenario runs in a child process. Aborting ends the child with a non-zero exit code,
        // which runScenario reports together with the child's output.
        ADD_FAILURE() << "cannot load the library: " << error;
        std::abort();
    }
    // Installs all four host callbacks that record calls into TestHost::calls.
    pelmo->registerHost();
    QWidget* window = pelmo->window();
    return {*pelmo, window, measuresOf(window)};
}

// The edge tests assume the primary screen starts at (0, 0), as it does on the private X server.
QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets the paint continue to the widget, so counting does not change what
        // is drawn.
        return false;
    }
};

// Adds the terminating zero unit, so a comparison also checks that the text ends at that point.
std::u16string units(const std::u16string& text) { return text + std::u16string(1, u'\0'); }

}  // namespace

TEST(PelmoCapture, CallsTheHostInOrderWithTheLibrarysBuffers)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        // A first capture leaves its counters and its pinyin behind.
        TestHost::script = {.text = u"汉字典", .matchedLength = 2, .codes = {"3712  ", "3040  ", "5512  "},
                            .ciPinyinOffset = 0x00012345u, .pinyin = platform::fromUtf16(u"hàn zì ", 936)};
        captureAt(loaded.window, {200, 200});
        ASSERT_TRUE(loaded.window->isVisible());

        // Clearing the calls keeps the first capture's calls out of the search below.
        TestHost::calls.clear();
        TestHost::script = {.text = u"字典里", .matchedLength = 1, .codes = {"3040J "},
                            .pinyin = platform::fromUtf16(u"zì ", 936)};
        captureAt(loaded.window, {600, 300});

        const std::vector<HostCall>& calls = TestHost::calls;
        const auto capture = std::find_if(calls.begin(), calls.end(), [](const HostCall& call) {
            return call.kind == HostCall::GetText && call.messageId == TestHost::captureMessage;
        });
        ASSERT_NE(capture, calls.end());
        // GetTextProc, FindCodeProc and FindPYCodeProc must follow the capture call directly, in
        // that order.
        ASSERT_GE(calls.end() - capture, 3);
        const HostCall& getText = capture[0];
        const HostCall& findCode = capture[1];
        const HostCall& findPYCode = capture[2];
        ASSERT_EQ(findCode.kind, HostCall::FindCode);
        ASSERT_EQ(findPYCode.kind, HostCall::FindPYCode);

        // One text buffer for all three; the host's scratch int beside it.
        EXPECT_NE(getText.second, nullptr);
        EXPECT_EQ(findCode.text, getText.text);
        EXPECT_EQ(findPYCode.text, getText.text);

        // FindCodeProc sees the whole text, and the counters as the previous capture left them.
        EXPECT_EQ(findCode.textUnits.substr(0, 4), units(u"字典里"));
        // The counters are the ones the first capture left: 2 matched units and 3 codes.
        EXPECT_EQ(findCode.matchedLengthOnEntry, 2);
        EXPECT_EQ(findCode.codeCountOnEntry, 3);

        // FindPYCodeProc: the text ended after the matched part, the pinyin buffer all zero.
        EXPECT_EQ(findPYCode.textUnits.substr(0, 2), units(u"字"));
        EXPECT_EQ(findPYCode.pinyinOnEntry, std::string(PinyinTextBytes, '\0'));

        // The window's own events during the show reach GetTextProc with their Qt types.
        const bool nestedQtEvents = std::any_of(capture + 3, calls.end(), [](const HostCall& call) {
            return call.kind == HostCall::GetText && call.messageId < 0xC000;
        });
        EXPECT_TRUE(nestedQtEvents);
        // Those nested events get 0 from GetTextProc, so FindCodeProc runs only once.
        EXPECT_EQ(TestHost::callsOf(HostCall::FindCode).size(), 1u);
        EXPECT_EQ(TestHost::callsOf(HostCall::LookupIn).size(), 0u);
    });
}

TEST(PelmoCapture, LeavesTheWordsPinyinOffsetBehindTheMatchedPart)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        // onFindCode writes 0 at index 2, then 0x2345 and 0x0001 after it. The terminator that
        // captureStep writes lands on that same zero.
        TestHost::script = {.text = u"汉字典", .matchedLength = 2, .ciPinyinOffset = 0x00012345u};
        captureAt(loaded.window, {200, 200});
        const auto seen = TestHost::callsOf(HostCall::FindPYCode);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].textUnits.substr(0, 5), (std::u16string{u'汉', u'字', 0, 0x2345, 0x0001}));
    });
}

TEST(PelmoCapture, RefusedCodesLeaveTheWindowAsItWas)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        PaintCounter paints(loaded.window);

        // With a refusal, captureStep returns false before any pinyin lookup and before
        // showBeside.
        TestHost::script.findCodeAnswer = 0;
        captureAt(loaded.window, {200, 200});
        runEvents(100);
        EXPECT_FALSE(loaded.window->isVisible());
        EXPECT_TRUE(TestHost::callsOf(HostCall::FindPYCode).empty());

        TestHost::script.findCodeAnswer = 1;
        captureAt(loaded.window, {300, 300});
        ASSERT_TRUE(loaded.window->isVisible());
        const QRect shown = loaded.window->geometry();
        runEvents(100);
        const int paintsBefore = paints.paints;

        // From the strip beside the window, where the hiding ticks leave it alone.
        TestHost::script.findCodeAnswer = 0;
        TestHost::script.text = u"另一";
        captureAt(loaded.window, {303, 302});
        // The third capture is counted, but the refusal leaves the geometry and the paint count
        // unchanged.
        EXPECT_EQ(TestHost::countCaptures(), 3);
        runEvents(100);
        EXPECT_TRUE(loaded.window->isVisible());
        EXPECT_EQ(loaded.window->geometry(), shown);
        EXPECT_EQ(paints.paints, paintsBefore);
        EXPECT_EQ(TestHost::callsOf(HostCall::FindPYCode).size(), 1u);
    });
}

TEST(PelmoCapture, SizesTheWindowToItsLines)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        const int cw = loaded.measures.charWidth;
        const int lh = loaded.measures.lineHeight;
        ASSERT_GT(cw, 0);
        struct Case {
            const char* name;
            int32_t matchedLength;
            std::string pinyin;
            std::optional<int32_t> codeCount;
            int width;
            int height;
        };
        // Pinyin strings are measured in bytes: seven bytes stay at the minimum width, twelve
        // bytes exceed it.
        const std::string seven = "ab cd e";  // 7 bytes
        const std::string twelve = "abc def ghi ";  // 12 bytes
        // The width is the shown formula plus 16. The height counts code lines plus text lines.
        // Per these cases, a matched length is kept within 1..255 and a code count within 0..10.
        // Example: 1000 units and 50 codes give 2*cw*255+24 and 11 lines.
        const std::vector<Case> cases{
            {"1 unit", 1, "", 1, 7 * cw + 24, (lh + 2) * 2 + 28},
            {"2 units", 2, "", 1, 7 * cw + 24, (lh + 2) * 2 + 28},
            {"3 units", 3, "", 1, 7 * cw + 24, (lh + 2) * 2 + 28},
            {"4 units", 4, "", 1, 8 * cw + 24, (lh + 2) * 2 + 28},
            {"pinyin of 7 bytes", 2, seven, 1, 7 * cw + 24, (lh + 2) * 3 + 28},
            {"pinyin of 12 bytes wins over 3 units", 3, twelve, 1, 12 * cw + 24, (lh + 2) * 3 + 28},
            {"two code lines with pinyin", 2, seven, 2, 7 * cw + 24, (lh + 2) * 4 + 28},
            {"no code lines", 2, "", 0, 7 * cw + 24, (lh + 2) * 1 + 28},
            {"a negative length counts as 1", -5, "", -3, 7 * cw + 24, (lh + 2) * 1 + 28},
            {"counters beyond the limits are clamped", 1000, "", 50, 2 * cw * 255 + 24, (lh + 2) * 11 + 28},
        };
        int i = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // 300 units are enough text for the 255-unit case.
            TestHost::script = {.text = std::u16string(300, u'字'), .matchedLength = c.matchedLength,
                                .codes = {"1111  ", "2222  "}, .codeCount = c.codeCount, .pinyin = c.pinyin};
            // Every case captures at a new grid point, away from the last pointer position and
            // outside the previous window.
            const QPoint at(100 + (i % 3) * 150, 100 + (i / 3) * 200);
            ++i;
            captureAt(loaded.window, at);
            ASSERT_TRUE(loaded.window->isVisible());
            EXPECT_EQ(loaded.window->size(), QSize(c.width, c.height));
            // The position is only checked where the right-edge rule cannot apply, that is, where
            // x+10+width+5 stays within the screen.
            if (c.width + at.x() + 15 < screenSize().width()) {
                EXPECT_EQ(loaded.window->pos(), at + QPoint(10, 5));
            }
        }
    });
}

TEST(PelmoCapture, KeepsTheWindowOnTheScreenAtTheRightAndBottomEdges)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        const QSize screen = screenSize();
        const int cw = loaded.measures.charWidth;
        const int lh = loaded.measures.lineHeight;
        const int width = 7 * cw + 24;
        const int height = (lh + 2) * 3 + 28;

        const QPoint nearRight(screen.width() - 20, 300);
        captureAt(loaded.window, nearRight);
        // Near the right edge, the window ends 5 pixels before the edge and keeps its usual top at
        // the cursor y plus 5.
        EXPECT_EQ(loaded.window->geometry(), QRect(screen.width() - width - 5, 305, width, height));

        const QPoint nearBottom(300, screen.height() - 20);
        captureAt(loaded.window, nearBottom);
        // Near the bottom edge, the left side stays at the cursor x plus 10 and the window moves
        // above the pointer.
        EXPECT_EQ(loaded.window->geometry(),
                  QRect(310, nearBottom.y() - 10 - height, width, height));

        const QPoint corner(screen.width() - 3, screen.height() - 3);
        captureAt(loaded.window, corner);
        EXPECT_EQ(loaded.window->geometry(),
                  QRect(screen.width() - width - 5, corner.y() - 10 - height, width, height));
    });
}

// The primary screen need not start at (0, 0): here a panel lies left of it and it starts 100
// pixels down. Xvfb has one screen at the origin, so the offscreen platform lays the screens out.
TEST(PelmoCapture, TheEdgeRulesTakeThePrimaryScreenWhereItLies)
{
    testsupport::TempDir layout;
    // The offscreen platform reads this layout. The primary screen is listed first, and the side
    // panel fills x 0..640.
    layout.write("screens.json", R"({"screens": [
        {"name": "main", "x": 640, "y": 100, "width": 640, "height": 900},
        {"name": "side", "x": 0, "y": 0, "width": 640, "height": 1024}]})");
    runScenario({.qpaPlatform = "offscreen:configfile=" + layout.file("screens.json")}, [] {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(640, 100, 640, 900));
        Loaded loaded = loadWithHost();
        const int width = 7 * loaded.measures.charWidth + 24;
        const int height = (loaded.measures.lineHeight + 2) * 3 + 28;
        // The case at y 850 stays clear of the bottom edge only while 855+height+5 ≤ 1000, so the
        // height must be small enough.
        ASSERT_LT(height, 130);

        struct Case {
            QPoint cursor;
            QPoint topLeft;
        };
        // The right edge of the primary screen lies at 640+640 = 1280 and its bottom edge at
        // 100+900 = 1000.
        for (const Case& c : {Case{{900, 300}, {910, 305}},  // away from every edge
                              Case{{1260, 300}, {1280 - width - 5, 305}},  // the right edge
                              Case{{900, 850}, {910, 855}},  // clear of the bottom edge at 1000
                              Case{{900, 990}, {910, 980 - height}}}) {  // the bottom edge
            captureAt(loaded.window, c.cursor);
            EXPECT_EQ(loaded.window->geometry(), QRect(c.topLeft, QSize(width, height))) << c.cursor.x() << "," << c.cursor.y();
        }
    });
}

TEST(PelmoCapture, StartsNoCaptureWhereThePointerRestsOrInsideTheWindow)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        // Before the first show the last cursor point is the screen's origin.
        captureAt(loaded.window, {0, 0});
        EXPECT_EQ(TestHost::countCaptures(), 0);

        captureAt(loaded.window, {200, 200});
        EXPECT_EQ(TestHost::countCaptures(), 1);
        postCapture(loaded.window);
        // The pointer at (200, 200) lies on the widened rectangle's top-left corner (210-10,
        // 205-5), so a tick renews LastCursorPoint.
        runEvents(300);  // a hiding tick renews the point; the pointer still rests
        postCapture(loaded.window);
        EXPECT_EQ(TestHost::countCaptures(), 1);

        // Inside WordRect nothing is captured, and the window stays visible.
        captureAt(loaded.window, loaded.window->geometry().center());
        EXPECT_EQ(TestHost::countCaptures(), 1);
        EXPECT_TRUE(loaded.window->isVisible());
    });
}

TEST(PelmoCapture, HidesAtTheFirstTickAfterThePointerLeft)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        const QPoint capturePoint(400, 400);
        captureAt(loaded.window, capturePoint);
        ASSERT_TRUE(loaded.window->isVisible());
        const QRect shown = loaded.window->geometry();

        // The strip between the capture point and the window belongs to it.
        movePointer(capturePoint + QPoint(3, 2));
        runEvents(500);
        EXPECT_TRUE(loaded.window->isVisible());
        movePointer(shown.center());
        runEvents(450);
        EXPECT_TRUE(loaded.window->isVisible());

        // Eleven pixels to the left falls just outside the 10-pixel widening, so the next tick
        // hides the window.
        movePointer(shown.topLeft() + QPoint(-11, 0));
        EXPECT_TRUE(waitUntil([&] { return !loaded.window->isVisible(); }, 1000));

        // The rectangle where it was shown still starts no capture.
        movePointer(shown.center());
        postCapture(loaded.window);
        EXPECT_EQ(TestHost::countCaptures(), 1);
        EXPECT_FALSE(loaded.window->isVisible());
        captureAt(loaded.window, {800, 200});
        EXPECT_TRUE(loaded.window->isVisible());
    });
}

TEST(PelmoCapture, StaysWhileThePointerRestsAtACapturePointThatAnEdgeRuleMovedAway)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        // Capturing near the bottom moves the window above the pointer, so the pointer lies
        // outside even the widened rectangle.
        const QPoint nearBottom(500, screenSize().height() - 10);
        captureAt(loaded.window, nearBottom);
        ASSERT_TRUE(loaded.window->isVisible());
        ASSERT_LT(loaded.window->geometry().bottom(), nearBottom.y());
        runEvents(500);
        EXPECT_TRUE(loaded.window->isVisible());
        // The pointer now sits at a new point outside the rectangle, so the next tick hides the
        // window.
        movePointer(nearBottom + QPoint(30, 0));
        EXPECT_TRUE(waitUntil([&] { return !loaded.window->isVisible(); }, 1000));
    });
}

namespace {

int SecondHostCalls = 0;
// Answers 0 to every message, so no capture succeeds through it.
int32_t secondGetText(uint32_t, char16_t*, int32_t*)
{
    ++SecondHostCalls;
    return 0;
}

}  // namespace

TEST(PelmoCapture, ASecondGetTextProcReplacesTheFirst)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        loaded.pelmo.SetGetText(secondGetText);
        captureAt(loaded.window, {200, 200});
        EXPECT_GT(SecondHostCalls, 0);
        // TestHost's GetTextProc is no longer called for the capture message, so the replacement
        // really did take over.
        EXPECT_EQ(TestHost::countCaptures(), 0);
        EXPECT_FALSE(loaded.window->isVisible());
    });
}

TEST(PelmoCapture, UnregisteredCallbacksAreNeverCalled)
{
    runScenario({}, [] {
        std::string error;
        auto pelmo = loadPelmo(&error);
        ASSERT_TRUE(pelmo) << error;
        QWidget* window = pelmo->window();
        // With no GetTextProc, captureStep returns true before any callback, and the event is
        // handled as usual.
        captureAt(window, {200, 200});  // nothing registered at all

        pelmo->registerHost();
        pelmo->SetFindCode(nullptr);
        // The capture message is counted, but the missing FindCodeProc refuses it and the window
        // stays hidden.
        captureAt(window, {300, 300});
        EXPECT_EQ(TestHost::countCaptures(), 1);
        EXPECT_FALSE(window->isVisible());

        // Without FindPYCodeProc the window has no pinyin line.
        pelmo->registerHost();
        pelmo->SetFindPYCode(nullptr);
        TestHost::script.pinyin = "zi ";
        captureAt(window, {500, 300});
        ASSERT_TRUE(window->isVisible());
        const Measures measures = measuresOf(window);
        // The script's pinyin never reaches the buffer, so the height has no pinyin line.
        EXPECT_EQ(window->height(), (measures.lineHeight + 2) * 3 + 28);

        // Without LookupInProc a click on the look-up icon does nothing.
        pelmo->SetLookupIn(nullptr);
        // (30, 10) lies inside the look-up icon's rectangle.
        clickAt(window->mapToGlobal(QPoint(30, 10)));
        EXPECT_TRUE(TestHost::callsOf(HostCall::LookupIn).empty());
    });
}

TEST(PelmoCapture, AClickNeverTakesTheFocusFromTheUsersWindow)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        QWidget userWindow;
        auto* layout = new QVBoxLayout(&userWindow);
        auto* edit = new QLineEdit(&userWindow);
        layout->addWidget(edit);
        userWindow.setGeometry(700, 600, 300, 80);
        userWindow.show();
        userWindow.activateWindow();
        edit->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &userWindow && edit->hasFocus(); }));

        captureAt(loaded.window, {200, 200});
        ASSERT_TRUE(waitUntil([&] { return loaded.window->isVisible(); }));
        EXPECT_EQ(QApplication::activeWindow(), &userWindow);

        // A point near the bottom middle of the window misses both icons, so only the activation
        // handling runs.
        clickAt(loaded.window->mapToGlobal(QPoint(loaded.window->width() / 2, loaded.window->height() - 6)));
        runEvents(100);
        EXPECT_EQ(QApplication::activeWindow(), &userWindow);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_TRUE(loaded.window->isVisible());
    });
}

TEST(PelmoCapture, TheLookUpIconHandsTheBufferToTheHost)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        TestHost::script = {.text = u"汉字典", .matchedLength = 2};
        captureAt(loaded.window, {200, 200});
        const auto getText = TestHost::callsOf(HostCall::GetText);
        ASSERT_FALSE(getText.empty());

        // (24, 4) is the top-left corner of the look-up icon and counts as inside it.
        clickAt(loaded.window->mapToGlobal(QPoint(24, 4)));
        auto lookups = TestHost::callsOf(HostCall::LookupIn);
        ASSERT_EQ(lookups.size(), 1u);
        EXPECT_EQ(lookups[0].text, getText[0].text);
        // LookupInProc receives the same buffer, cut off after the two matched units.
        EXPECT_EQ(lookups[0].textUnits.substr(0, 3), units(u"汉字"));

        // Outside the icon: nothing; a fast second click arrives as a double click: nothing.
        clickAt(loaded.window->mapToGlobal(QPoint(40, 10)));
        runEvents(500);  // no double click with the click before
        // The first press of the double click looks up once more, giving the second call. The
        // second press arrives as a double click and does nothing.
        clickAt(loaded.window->mapToGlobal(QPoint(39, 19)), 2);
        EXPECT_EQ(TestHost::callsOf(HostCall::LookupIn).size(), 2u);
    });
}

TEST(PelmoCapture, TheSpeakerIconPlaysTheTextAsTheHostLeftIt)
{
    runScenario({}, [] {
        Loaded loaded = loadWithHost();
        // LookupInProc writes "典" over the first unit without a terminator, leaving "典字" in the
        // buffer.
        TestHost::script = {.text = u"汉字典", .matchedLength = 2, .lookupWrites = u"典"};
        captureAt(loaded.window, {200, 200});
        clickAt(loaded.window->mapToGlobal(QPoint(4, 4)));
        clickAt(loaded.window->mapToGlobal(QPoint(30, 10)));  // the host writes into the buffer
        clickAt(loaded.window->mapToGlobal(QPoint(19, 19)));

        std::vector<std::string> plays;
        for (const std::string& call : pronounceCalls())
            if (call[0] == '!') plays.push_back(call.substr(1));
        EXPECT_EQ(plays, (std::vector<std::string>{platform::fromUtf16(u"汉字", 936),
                                                   platform::fromUtf16(u"典字", 936)}));
    });
}
