// The capture callbacks with the real capture control: a GTK window showing 我们学习汉字, the main
// window on the stand-in libraries (whose word window follows the host contract and records
// what it would show), the pointer moved on a private X server.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <map>
#include <sstream>

#include <testsupport.h>

#include "appsupport.h"
#include "capturecallbacks.h"
#include "formmain.h"

using namespace apptest;
using testsupport::runInChild;

namespace {

class Capture : public DesktopSuite {};

int childVerdict() { return ::testing::Test::HasFailure() ? 1 : 0; }

std::string slot(const CodeSlot& code) { return std::string(code.text, sizeof code.text); }

void pick(TFormMain& form, const char* item) { form.PopupMenu1->item(item)->trigger(); }

// Rests the pointer on point and waits for the word window's next capture; false when none came.
bool captureAt(QPoint point, std::chrono::milliseconds timeout = 5s)
{
    const int before = stubPelmo().captures;
    movePointer(point.x(), point.y());
    return processEventsUntil([&] { return stubPelmo().captures > before; }, timeout);
}

}  // namespace

void captureModesScenario()
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    form.show();
    stubKodrin().lastFlags = 0;  // the first list entry's query at showing
    // Below the main window: the program never reads its own windows.
    GtkTextWindow text = showGtkText("我们学习汉字", 400, 850);
    ASSERT_EQ(text.centres.size(), 6u) << "the GTK window did not come up";
    const QPoint xue = text.centres.at(2), xi = text.centres.at(3);
    StubPelmoState& window = stubPelmo();

    // Word capture (the start mode): the longest word, its codes as they stand, its pinyin.
    ASSERT_TRUE(captureAt(xue)) << "no capture";
    EXPECT_EQ(window.text, u"学习");
    EXPECT_EQ(window.matchedLength, 2);
    ASSERT_EQ(window.codeCount, 1);
    EXPECT_EQ(slot(window.codes[0]), "901J73");
    EXPECT_EQ(window.pinyin, "xue2 xi2 ");
    EXPECT_EQ(stubKodrin().lastFlags, 0u) << "no character look-up for a word";

    // Character capture: the first character, short codes with blanks for the mark.
    pick(form, "PMQZ");
    ASSERT_TRUE(captureAt(xue + QPoint(1, 0)));
    EXPECT_EQ(window.text, u"学");
    ASSERT_EQ(window.codeCount, 2);
    EXPECT_EQ(slot(window.codes[0]), "90    ");
    EXPECT_EQ(slot(window.codes[1]), "9040  ");
    EXPECT_EQ(window.pinyin, "xue2 ");
    EXPECT_EQ(stubKodrin().lastFlags, 0x0801u);

    // Word capture where no word starts: the character instead.
    pick(form, "PMQC");
    ASSERT_TRUE(captureAt(xi));
    EXPECT_EQ(window.text, u"习");
    EXPECT_EQ(slot(window.codes[0]), "1730  ");

    // Pinyin off: no pinyin line.
    pick(form, "PY");
    ASSERT_TRUE(captureAt(xue));
    EXPECT_EQ(window.pinyin, "");
    pick(form, "PY");

    // Shift + mouse: nothing while Shift is up, a capture while it is held.
    pick(form, "SBQCShift1");
    EXPECT_FALSE(captureAt(xi, 800ms));
    holdShift(true);
    EXPECT_TRUE(captureAt(xue));
    holdShift(false);
    pick(form, "SBQC");

    // Stop: capture off, icon crossed out, the word window hidden; nothing comes any more.
    static_cast<QWidget*>(form.WordWindowToHide)->show();
    pick(form, "TQZC");
    EXPECT_FALSE(form.GetWord->capturing());
    EXPECT_EQ(form.TrayIcon1->iconIndex(), 1);
    EXPECT_FALSE(static_cast<QWidget*>(form.WordWindowToHide)->isVisible());
    EXPECT_FALSE(captureAt(xi, 800ms));
    pick(form, "PMQZ");
    EXPECT_TRUE(form.GetWord->capturing());
    EXPECT_EQ(form.TrayIcon1->iconIndex(), 0);
    EXPECT_TRUE(captureAt(xue));
    EXPECT_EQ(window.text, u"学");

    // Bare desktop and nothing selected: no text, no capture.
    EXPECT_FALSE(captureAt(QPoint(3, 1000), 800ms));
    EXPECT_TRUE(boxes.lines().empty());
}

TEST_F(Capture, CaptureModesOfTheMenuOnARealTextWindow)
{
    auto child = runInChild([] {
        captureModesScenario();
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// Select, then point: in a window without accessibility the program's selection comes to the
// callbacks once, from its first character, and the word window shows its leading word.
TEST_F(Capture, SelectionOfAWindowWithoutAccessibilityIsCapturedFromItsStart)
{
    ChildProcess selecting({X11_SELECTION_WINDOW, "700", "850", "学习汉字"});  // below the main window
    ASSERT_EQ(selecting.readLine(10s), "ready");
    auto child = runInChild([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(captureAt(QPoint(800, 900)));
        EXPECT_EQ(stubPelmo().text, u"学习");
        EXPECT_EQ(stubPelmo().matchedLength, 2);
        EXPECT_FALSE(captureAt(QPoint(820, 910), 800ms)) << "the same selection is handed over once";
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST_F(Capture, CallbacksKeepToTheirBuffersAndMessages)
{
    auto child = runInChild([] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;

        // Any message but the capture message leaves text and pos alone.
        char16_t text[CapturedTextUnits];
        std::fill(std::begin(text), std::end(text), u'x');
        int32_t pos = 77;
        EXPECT_EQ(OnGetText(form.CaptureOkMsg + 1, text, &pos), 0);
        EXPECT_EQ(OnGetText(static_cast<uint32_t>(QEvent::Paint), text, &pos), 0);
        EXPECT_EQ(pos, 77);
        EXPECT_TRUE(std::all_of(std::begin(text), std::end(text), [](char16_t unit) { return unit == u'x'; }));

        // Pinyin longer than the word window's buffer: whole syllables that fit.
        std::u16string longWord(40, u'长');
        char pinyin[PinyinTextBytes + 8];
        std::fill(std::begin(pinyin), std::end(pinyin), char(0x55));
        std::fill(pinyin, pinyin + PinyinTextBytes, 0);
        EXPECT_EQ(OnFindPYCode(longWord.data(), pinyin), 1);
        std::string expected;
        for (int i = 0; i < 17; ++i) expected += "zhang3 ";
        EXPECT_EQ(std::string(pinyin), expected);
        EXPECT_EQ(pinyin[PinyinTextBytes], char(0x55)) << "wrote past the buffer";

        // Look-up: the first character in the query box, the query button clicked, the
        // dictionary view and the window restored.
        form.show();
        QSignalSpy query(form.ButtonQuery, &QPushButton::clicked);
        form.Panel1->hide();
        form.Panel2->show();
        form.PopupMenu1->item("SH")->setChecked(false);
        std::u16string captured = u"学习";
        EXPECT_EQ(OnLookupIn(captured.data()), 1);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("学"));
        EXPECT_EQ(query.count(), 1);
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_FALSE(form.Panel2->isVisible());
        EXPECT_TRUE(form.PopupMenu1->item("SH")->isChecked());
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isMinimized());
        std::u16string empty(1, 0);
        OnLookupIn(empty.data());
        EXPECT_EQ(form.EditHZ->text(), QString());
        EXPECT_EQ(query.count(), 2);
        return childVerdict();
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
