// The dictionary view on real widgets: the list filled at start-up, typing into the query box,
// choosing an entry, Enter, the query's code line and message, and what each failing data file
// leaves behind. The stand-in code book knows 学 (90J, 9040; 8 strokes, 0x31) and 习 (1730).
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QWebEngineView>

#include <filesystem>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "dictionary/dictionary_writers.h"
#include "formmain.h"

using namespace apptest;
namespace zd = zuvdata::dictionary;

namespace {

class DictionaryView : public DesktopSuite {};

std::string gbk(std::u16string_view text) { return platform::fromUtf16(text, platform::CodePageGbk); }

// Runs scenario in a child whose working directory holds the data files, changed by prepare.
template <typename Prepare, typename Scenario>
void inFolder(Prepare prepare, Scenario scenario)
{
    testsupport::TempDir folder;
    writeDictionaryFiles(folder.path());
    prepare(folder);
    auto child = testsupport::runInChild(
        [&] {
            scenario();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        folder.path());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

const std::vector<zd::ListRecord> FourEntries = {
    {"9040", gbk(u"学")}, {"1730", gbk(u"习")}, {"3040", gbk(u"字")}, {"9041", gbk(u"觉")}};

void writeList(const testsupport::TempDir& folder, const std::vector<zd::ListRecord>& records)
{
    folder.write("jtzi0.txt", zd::writeCharacterList(records));
}

QString row(TFormMain& form, int i) { return form.ListBox1->item(i)->text(); }

void clickRow(TFormMain& form, int i)
{
    QListWidget* list = form.ListBox1;
    clickOn(list->viewport(), list->visualItemRect(list->item(i)).center());
}

// Whether a right press inside the result page opens the menu (the application's hook).
bool rightPressInPageOpensMenu(TFormMain& form)
{
    QWidget* page = nullptr;
    processEventsUntil([&] { return (page = webView(form)->focusProxy()) != nullptr; }, 10s);
    if (!page) return false;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), page->mapToGlobal(QPointF(20, 20)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(page, &press);
    const bool opened = form.PopupMenu1->isVisible();
    form.PopupMenu1->hide();
    return opened;
}

}  // namespace

TEST_F(DictionaryView, ListFilledAndFirstEntryLookedUpAtShowing)
{
    inFolder([](const testsupport::TempDir& folder) {
        std::vector<zd::ListRecord> records;
        for (int i = 0; i < 20; ++i) records.push_back({std::to_string(1000 + i), gbk(i % 2 ? u"习" : u"学")});
        records[4].character = "\xFE\xA1";
        writeList(folder, records);
    }, [] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        // Records 4 and 11 are not listed; the others keep the file's order.
        ASSERT_EQ(form.ListBox1->count(), 18);
        EXPECT_EQ(row(form, 0), QStringLiteral(" 学  1000"));
        EXPECT_EQ(row(form, 4), QStringLiteral(" 习  1005"));
        EXPECT_EQ(row(form, 10), QStringLiteral(" 学  1012"));
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, 0);

        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.ListBox1->currentRow(), 0);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("学"));
        EXPECT_EQ(form.focusWidget(), form.EditHZ);
        EXPECT_TRUE(form.GetWord->capturing());
        EXPECT_EQ(form.LastQuery, u"学");
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, 1);
        EXPECT_EQ(form.CodeLine.view(), u" 90    /  9040 ");
        EXPECT_EQ(form.QueryStrokes, 8);
        EXPECT_EQ(form.QueryStructure, 0x31);
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("学"));
        // The finished page ends in its closing line.
        EXPECT_TRUE(pageShows(form, QStringLiteral("Zuvan码： 90    /  9040 "), 10s));

        // The data files loaded: coloured panels, the two buttons out of sight.
        EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xEE));
        EXPECT_EQ(form.Panel2->palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xEE));
        EXPECT_EQ(form.ButtonQuery->size(), QSize(1, 1));
        EXPECT_EQ(form.Button3->size(), QSize(1, 1));
        EXPECT_TRUE(rightPressInPageOpensMenu(form));
        EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
    });
}

TEST_F(DictionaryView, TypingSelectsTheFirstMatchingEntry)
{
    inFolder([](const testsupport::TempDir& folder) { writeList(folder, FourEntries); }, [] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        const int queries = stubKodrin().findSrmFromHzCalls;

        struct Case {
            QString typed;
            int row;
            std::u16string lastQuery;
        };
        const Case cases[] = {
            {QStringLiteral("3040"), 2, u"字"},
            {QStringLiteral("904"), 0, u"学"},   // a code's beginning: the first entry with it
            {QStringLiteral("习"), 1, u"习"},
            {QStringLiteral(" 字"), 1, u"习"},  // a blank first matches nothing: all stays
            {QStringLiteral("40"), 1, u"习"},
            {QString(), 1, u"习"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            emptyField(form.EditHZ);
            typeText(&form, c.typed);
            EXPECT_EQ(form.EditHZ->text(), c.typed);
            EXPECT_EQ(form.ListBox1->currentRow(), c.row);
            EXPECT_EQ(form.LastQuery, c.lastQuery);
        }
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, queries) << "typing runs no query";

        // A code and Enter: the box shows the selected character and it is looked up, once.
        emptyField(form.EditHZ);
        typeText(&form, QStringLiteral("1730"));
        pressKey(&form, Qt::Key_Return);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("习"));
        EXPECT_EQ(form.LastQuery, u"习");
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, queries + 1);
        EXPECT_EQ(stubKodrin().lastCharacter, u'习');
        EXPECT_EQ(form.CodeLine.view(), u" 1730 ");
        EXPECT_TRUE(boxes.lines().empty());

        // A text that matches no entry, while the selected entry is still LastQuery's: the
        // selected character replaces it, as a typed code is replaced.
        form.EditHZ->setText(QStringLiteral("学习"));
        pressKey(&form, Qt::Key_Enter);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("习"));

        // With no entry selected: looked up as it stands, by its first character.
        form.ListBox1->setCurrentRow(-1);
        form.EditHZ->setText(QStringLiteral("学习"));
        pressKey(&form, Qt::Key_Enter);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("学习"));
        EXPECT_EQ(form.LastQuery, u"学习");
        EXPECT_EQ(stubKodrin().lastCharacter, u'学');
    });
}

TEST_F(DictionaryView, ChoosingAnEntryRunsTheQueryOnce)
{
    inFolder([](const testsupport::TempDir& folder) { writeList(folder, FourEntries); }, [] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        int queries = stubKodrin().findSrmFromHzCalls;

        clickRow(form, 1);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("习"));
        EXPECT_EQ(form.ListBox1->currentRow(), 1);
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, ++queries);

        // The same entry again: its character already stands in the box; the query runs, and
        // the user's next change is not swallowed.
        clickRow(form, 1);
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, ++queries);
        emptyField(form.EditHZ);
        typeText(&form, QStringLiteral("3040"));
        EXPECT_EQ(form.ListBox1->currentRow(), 2);

        // The arrow keys choose as a click does: into the list with a click below its entries,
        // which chooses none, then Down.
        clickOn(form.ListBox1->viewport(), QPoint(5, form.ListBox1->viewport()->height() - 5));
        ASSERT_EQ(form.focusWidget(), form.ListBox1);
        EXPECT_EQ(form.ListBox1->currentRow(), 2);
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, queries);
        pressKey(&form, Qt::Key_Down);
        EXPECT_EQ(form.ListBox1->currentRow(), 3);
        EXPECT_EQ(form.EditHZ->text(), QStringLiteral("觉"));
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, ++queries);

        // 觉 is not in the code book: the notice once, an empty code line, the page still follows.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.lines()[0], "提示: 未找到符合条件的记录.");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
        EXPECT_TRUE(form.CodeLine.empty());
        EXPECT_EQ(form.LastQuery, u"觉");

        // An empty box: no query.
        form.EditHZ->clear();
        form.ButtonQueryClick();
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, queries);
        EXPECT_EQ(form.LastQuery, u"觉");

        // While the search view shows, a query lists one item per code.
        form.Panel1->hide();
        form.Panel2->show();
        form.EditHZ->setText(QStringLiteral("学"));
        form.ButtonQueryClick();
        ASSERT_EQ(form.ListView1->count(), 2);
        EXPECT_EQ(form.ListView1->item(0)->text(), QStringLiteral("学 90   "));
        EXPECT_EQ(form.ListView1->item(1)->text(), QStringLiteral("学 9040 "));
    });
}

TEST_F(DictionaryView, AFailingFileLeavesWhatWasLoadedBefore)
{
    // jtzi0.txt missing: the message, an empty list, no hook, nothing looked up at showing.
    inFolder([](const testsupport::TempDir& folder) { std::filesystem::remove(folder.file("jtzi0.txt")); }, [] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        ASSERT_EQ(boxes.lines(), std::vector<std::string>{"ERROR: Could not open jtzi.txt file."});
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, platform::MB_OK);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.ListBox1->count(), 0);
        EXPECT_TRUE(form.GetWord->capturing());
        EXPECT_EQ(stubKodrin().findSrmFromHzCalls, 0);
        EXPECT_NE(form.ButtonQuery->size(), QSize(1, 1));
        webView(form)->load(QUrl(QStringLiteral("about:blank")));
        EXPECT_FALSE(rightPressInPageOpensMenu(form));
    });

    // zd.dat missing: the list and the hook are there, the panels keep their colour, the
    // buttons their size; the first entry is still looked up, on the code-book path.
    inFolder([](const testsupport::TempDir& folder) { std::filesystem::remove(folder.file("zd.dat")); }, [] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        ASSERT_EQ(boxes.lines(), std::vector<std::string>{"ERROR: Could not open zd.dat file."});
        EXPECT_FALSE(form.Dictionary.PageHead.empty());
        EXPECT_FALSE(form.Dictionary.ExeDir.empty());
        EXPECT_FALSE(form.Dictionary.YxImage);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.ListBox1->count(), 2);
        EXPECT_EQ(form.LastQuery, u"学");
        EXPECT_NE(form.Panel1->palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xEE));
        EXPECT_NE(form.ButtonQuery->size(), QSize(1, 1));
        EXPECT_TRUE(rightPressInPageOpensMenu(form));
    });
}
