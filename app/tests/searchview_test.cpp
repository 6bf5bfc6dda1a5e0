// The corner-code search view and the character information panel on real widgets, with the
// stand-in libraries (their FindHz records each query and finds 学 习 U+3400 凶; their
// PronounceString records what it was asked to say) on a private X server.
#include <gtest/gtest.h>

#include <QTest>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "formmain.h"

using namespace apptest;
using testsupport::runInChild;

namespace {

// Each test below hands its steps to runScenario, which runs them with a fresh application and
// form in a child run. Nothing in the fixture is added to DesktopSuite.
class SearchView : public DesktopSuite {};

template <typename Scenario>
void runScenario(Scenario scenario)
{
    // The application is made before the form, as Qt needs before any widget exists. The
    // RecordedBoxes is made before the form too, so boxes the form raises from its construction on
    // are recorded. The child's answer is 1 as soon as any expectation in the scenario failed, and
    // its output is printed with the parent's failure.
    auto child = runInChild([&] {
        auto application = makeApplication();
        testsupport::RecordedBoxes boxes;
        TFormMain form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        scenario(form, boxes);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

// The list's captions in row order, as UTF-8, so they compare with the plain literals below.
std::vector<std::string> listed(TFormMain& form)
{
    std::vector<std::string> captions;
    for (int i = 0; i < form.ListView1->count(); ++i) captions.push_back(form.ListView1->item(i)->text().toStdString());
    return captions;
}

// The list that every corner search below expects. It holds the units that FindHz hands back, in
// its order, less the one below U+4E00, which the view leaves out.
const std::vector<std::string> CornerResults = {"学", "习", "凶"};

// What the user does: clicks and keys as the window system delivers them. A field (a line edit,
// or a choice list's) is clicked into first; its keys then reach it by the focus.
void click(QWidget* widget) { clickOn(widget); }
// The click lands on the centre of the row's rectangle in viewport coordinates. Control as
// modifier toggles the row's selection; the selection test uses this to take the selection away.
void clickItem(TFormMain& form, int row, Qt::KeyboardModifiers modifiers = {})
{
    QListWidget* list = form.ListView1;
    clickOn(list->viewport(), list->visualItemRect(list->item(row)).center(), modifiers);
}
// The index moves one Up or Down key at a time, each a user's change, until it is the wanted one.
// Example: from 0 to 11, Down is pressed 11 times.
void chooseItem(QComboBox* combo, int index)
{
    clickOn(combo->lineEdit());
    while (combo->currentIndex() != index) pressKey(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}
// A click on Image2 hides Panel1 and shows Panel2, the search view, as LayoutOfTheView checks.
void enterView(TFormMain& form) { click(form.Image2); }

// stubPronounce keeps what it was asked to say as GBK bytes. Each is turned to UTF-16 and then to
// UTF-8 so it compares with the literals here.
std::vector<std::string> pronounced()
{
    std::vector<std::string> texts;
    for (const std::string& text : stubPronounce().texts)
        texts.push_back(platform::utf16ToUtf8(platform::toUtf16(text, platform::CodePageGbk)));
    return texts;
}

// With no call yet this answers one default-made static, so callers can read fields without a
// check. The reference into findHzCalls holds only until the next call is recorded.
const StubFindHzCall& lastCornerQuery()
{
    static const StubFindHzCall none{};
    return stubKodrin().findHzCalls.empty() ? none : stubKodrin().findHzCalls.back();
}

std::string infoOf(TFormMain& form) { return form.LabelHZInfo->text().toStdString(); }

// The information panel's text is made of the stroke line, the structure line and a blank line.
// After them comes one line per code, short codes marked "(简码)", then a closing empty line. 学 has
// the short code 90 and the full code 9040.
const char* const XueInfo = "  笔画数: 8\n  结构 : 上下\n\n  学 90 (简码)\n  学 9040\n  \n  ";
const char* const XiInfo = "  笔画数: 3\n  结构 : 独体\n\n  习 1730\n  \n  ";
const char* const XiongInfo =
    "  笔画数: 4\n  结构 : 左下开口\n\n  凶 2  (简码)\n  凶 22 (简码)\n  凶 227 (简码)\n  凶 2270\n  \n  ";

}  // namespace

// Every place is a fixed pixel rectangle in its parent's coordinates, as QWidget::geometry gives
// it.
TEST_F(SearchView, LayoutOfTheView)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes&) {
        EXPECT_FALSE(form.Panel2->isVisible());
        EXPECT_EQ(form.Image2->parentWidget(), form.Panel1);
        EXPECT_EQ(form.Image2->geometry(), QRect(672, 13, 81, 25));
        EXPECT_FALSE(form.Button1->isVisible());
        enterView(form);
        EXPECT_TRUE(form.Panel2->isVisible());
        EXPECT_FALSE(form.Panel1->isVisible());
        // Panel2 covers the whole client area, 786 by 580, while Panel1 is hidden.
        EXPECT_EQ(form.Panel2->geometry(), QRect(0, 0, 786, 580));
        EXPECT_EQ(form.Panel2->palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xEE));

        struct Place {
            QWidget* widget;
            QRect geometry;
        };
        const Place places[] = {
            {form.GroupBox1, {12, 12, 313, 113}},  {form.ComboBoxBM1, {56, 31, 89, 26}},
            {form.ComboBoxBM2, {208, 29, 89, 26}}, {form.ComboBoxBM3, {56, 69, 89, 26}},
            {form.ComboBoxBM4, {208, 67, 89, 26}}, {form.GroupBox2, {12, 133, 313, 65}},
            {form.ComboBoxNum, {80, 27, 65, 26}},  {form.ComboBoxJG, {208, 27, 89, 26}},
            {form.Edit1, {343, 24, 73, 63}},       {form.Image5, {351, 92, 55, 25}},
            {form.Image6, {351, 119, 55, 25}},     {form.Button3, {361, 175, 1, 1}},
            {form.Button4, {341, 146, 65, 25}},    {form.Image4, {680, 13, 81, 25}},
            {form.Button2, {576, 8, 89, 25}},      {form.LabelHZInfo, {626, 56, 151, 153}},
            {form.ListView1, {12, 240, 769, 329}},
        };
        for (const Place& place : places) EXPECT_EQ(place.widget->geometry(), place.geometry) << place.widget->objectName().toStdString();
        EXPECT_EQ(form.LabelHZ->pos(), QPoint(451, 8));
        for (QWidget* image : {form.Image4, form.Image5, form.Image6}) EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(form.Button3->isDefault());
        EXPECT_FALSE(form.Button2->isVisible());
        EXPECT_FALSE(form.Button4->isVisible());
        EXPECT_EQ(form.GroupBox1->title(), "编码属性");
        EXPECT_EQ(form.GroupBox2->title(), "汉字属性");

        // The choice lists: editable, their items, how many show dropped down, item 0 chosen.
        const QStringList shapes = {"撇或左钩(0)", "横(1)", "竖(2)", "点或捺(3)", "叉(4)", "插(5)",
                                    "方(6)",       "角或右钩(7)", "八(8)", "小(9)"};
        // The strokes list holds "所有" and 1 to 33, then 35, 36 and 48: 37 items. Index n up to 33
        // is n strokes, and index 35 is "36".
        QStringList strokes = {"所有"};
        for (int n = 1; n <= 33; ++n) strokes << QString::number(n);
        strokes << "35" << "36" << "48";
        // Thirteen structures. The chosen index goes into the query as structureIndex, so 12 is
        // 右下开口.
        const QStringList structures = {"所有",   "独体",   "左右",   "左中右",   "上下",     "上中下",  "全包围",
                                        "右开口", "上开口", "下开口", "左下开口", "右上开口", "右下开口"};
        const std::pair<QComboBox*, QStringList> lists[] = {
            {form.ComboBoxBM1, QStringList{"所有"} + shapes},       {form.ComboBoxBM2, QStringList{"所有", "无"} + shapes},
            {form.ComboBoxBM3, QStringList{"所有", "无"} + shapes}, {form.ComboBoxBM4, QStringList{"所有", "无"} + shapes},
            {form.ComboBoxNum, strokes},                           {form.ComboBoxJG, structures},
        };
        // The entries follow the order of lists above: ComboBoxBM1, the three other corners,
        // ComboBoxNum, ComboBoxJG.
        const int shown[] = {11, 12, 12, 12, 12, 13};
        for (size_t i = 0; i < 6; ++i) {
            QComboBox* combo = lists[i].first;
            SCOPED_TRACE(combo->objectName().toStdString());
            QStringList items;
            for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
            EXPECT_EQ(items, lists[i].second);
            EXPECT_EQ(combo->maxVisibleItems(), shown[i]);
            EXPECT_TRUE(combo->isEditable());
            EXPECT_EQ(combo->currentIndex(), 0);
            EXPECT_EQ(combo->currentText(), "所有");
        }

        // Fonts are pixel heights.
        const std::tuple<QWidget*, const char*, int> fonts[] = {
            {form.Edit1, "Arial", 56}, {form.LabelHZ, "宋体", 128}, {form.LabelHZInfo, "Arial", 16}, {form.ListView1, "宋体", 19}};
        for (auto [widget, family, pixels] : fonts) {
            EXPECT_EQ(widget->font().family(), family) << widget->objectName().toStdString();
            EXPECT_EQ(widget->font().pixelSize(), pixels) << widget->objectName().toStdString();
        }
        EXPECT_FALSE(form.Edit1->hasFrame());
        EXPECT_EQ(form.ListView1->viewMode(), QListView::ListMode);
        EXPECT_TRUE(form.ListView1->isWrapping());
        EXPECT_EQ(form.ListView1->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(form.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(form.ListView1->selectionMode(), QAbstractItemView::SingleSelection);

        // The labels: "查询结果：" shows, the two others lie hidden.
        std::map<QString, bool> labels;
        // Only Panel2's direct children are looked at. labels.at throws if a text is missing,
        // which fails the test.
        for (QLabel* label : form.Panel2->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) labels[label->text()] = label->isVisible();
        EXPECT_TRUE(labels.at("查询结果："));
        EXPECT_FALSE(labels.at("笔画数： 12"));
        EXPECT_FALSE(labels.at("结构： 独体"));

        // The big character sizes itself to its text; the information beside it keeps its box.
        form.ShowCharInfo(u'学');
        EXPECT_EQ(form.LabelHZ->size(), form.LabelHZ->sizeHint());
        EXPECT_GT(form.LabelHZ->height(), 128);
        EXPECT_EQ(form.LabelHZInfo->size(), QSize(151, 153));
    });
}

// With EditHZ empty there is no character to list. The view shows one information box and calls
// FindHz not at all.
TEST_F(SearchView, EnteringWithNothingChosenKeepsTheListAndShowsItsFirstCharacter)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        emptyField(form.EditHZ);
        enterView(form);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const platform::MessageBoxRequest& box = boxes.boxes().front();
        EXPECT_EQ(box.text, u"没找到符合条件的记录");
        EXPECT_EQ(box.caption, u"提示");
        EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONINFORMATION);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_TRUE(listed(form).empty());
        EXPECT_TRUE(pronounced().empty());
        EXPECT_TRUE(stubKodrin().findHzCalls.empty());

        // A search fills the list; back with nothing shown, the dictionary query has nothing.
        chooseItem(form.ComboBoxBM2, 1);
        click(form.Image5);
        EXPECT_EQ(listed(form), CornerResults);
        // Image4 returns to the dictionary. Nothing is selected, so EditHZ stays empty and the
        // lists go back to index 0.
        click(form.Image4);
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_EQ(form.EditHZ->text(), "");
        EXPECT_EQ(form.ComboBoxBM2->currentIndex(), 0);

        // Again with nothing chosen: the message, the earlier items, the first one said and shown.
        enterView(form);
        EXPECT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(listed(form), CornerResults);
        EXPECT_EQ(pronounced(), std::vector<std::string>{"学"});
        EXPECT_EQ(form.LabelHZ->text(), "学");
        EXPECT_EQ(infoOf(form), XueInfo);
        EXPECT_TRUE(form.ListView1->selectedItems().isEmpty());
    });
}

// The codes come with the character, not from a corner search, so FindHz stays uncalled. Each code
// is padded to five columns: "90" plus three spaces, "9040" plus one.
TEST_F(SearchView, EnteringWithACharacterListsItsCodes)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        ASSERT_EQ(form.EditHZ->text(), "学");  // the first list entry, put there at start
        enterView(form);
        EXPECT_EQ(form.Edit1->text(), "学");
        EXPECT_EQ(listed(form), (std::vector<std::string>{"学 90   ", "学 9040 "}));
        EXPECT_EQ(pronounced(), std::vector<std::string>{"学"});
        EXPECT_EQ(form.LabelHZ->text(), "学");
        EXPECT_EQ(infoOf(form), XueInfo);
        EXPECT_TRUE(stubKodrin().findHzCalls.empty());
        EXPECT_TRUE(boxes.lines().empty());
    });
}

TEST_F(SearchView, CornerQueriesFromTheChoiceLists)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        emptyField(form.EditHZ);
        enterView(form);
        // The expected FindHz arguments for one case. An unchosen corner has digit NUL and "无" has
        // '?'. The mask has one F nibble per chosen corner, and corners counts them. Strokes is
        // 255 for "所有", and structure is the chosen index.
        struct Case {
            const char* what;
            std::function<void()> choose;
            std::string digits;
            uint16_t mask;
            int32_t corners;
            uint8_t strokes, structure;
        };
        // Only the second corner is chosen: '?' in place two, mask 0x00F0, one corner. The last
        // case traces as follows: BM1 index 10 gives '9', BM2 index 2 gives '0', BM3 index 1 gives
        // '?', BM4 index 5 gives '3'. That makes "90?3", mask 0xFFFF, four corners.
        const Case cases[] = {
            {"无 top right", [&] { chooseItem(form.ComboBoxBM2, 1); }, std::string("\0?\0\0", 4), 0x00F0, 1, 255, 0},
            {"0 top left, 9 bottom right",
             [&] {
                 chooseItem(form.ComboBoxBM1, 1);
                 chooseItem(form.ComboBoxBM4, 11);
             },
             std::string("0\0\0" "9", 4), 0xF00F, 2, 255, 0},
            {"48 strokes typed",
             [&] {
                 emptyField(form.ComboBoxNum->lineEdit());
                 typeInto(form.ComboBoxNum->lineEdit(), "48");
             },
             std::string(4, '\0'), 0, 0, 48, 0},
            {"右下开口", [&] { chooseItem(form.ComboBoxJG, 12); }, std::string(4, '\0'), 0, 0, 255, 12},
            {"every corner, 36 strokes, 左右",
             [&] {
                 chooseItem(form.ComboBoxBM1, 10);
                 chooseItem(form.ComboBoxBM2, 2);
                 chooseItem(form.ComboBoxBM3, 1);
                 chooseItem(form.ComboBoxBM4, 5);
                 chooseItem(form.ComboBoxNum, 35);
                 chooseItem(form.ComboBoxJG, 2);
             },
             "90?3", 0xFFFF, 4, 36, 2},
        };
        // Image6 resets every list to "所有" before each case, so one case's choices do not carry
        // into the next. Image5 then runs the query.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            click(form.Image6);
            c.choose();
            click(form.Image5);
            const StubFindHzCall& query = lastCornerQuery();
            EXPECT_EQ(query.digits, c.digits);
            EXPECT_EQ(query.digitMask, c.mask);
            EXPECT_EQ(query.cornerCount, c.corners);
            EXPECT_EQ(query.strokes, c.strokes);
            EXPECT_EQ(query.structureIndex, c.structure);
            EXPECT_EQ(query.queryFlags, 0x0801);
            // The unit below U+4E00 is not listed.
            EXPECT_EQ(listed(form), CornerResults);
        }
        // Each case makes exactly one FindHz call.
        EXPECT_EQ(stubKodrin().findHzCalls.size(), std::size(cases));
        EXPECT_EQ(boxes.boxes().size(), 1u) << "only the entry's nothing-chosen message";
    });
}

// An empty field, letters and "34", which the strokes list lacks (33 is followed by 35), each
// leave that field unconstrained. The query then has no digits, 255 strokes and structure 0.
TEST_F(SearchView, EmptiedOrUnknownFieldsCountAsChosenButConstrainNothing)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        emptyField(form.EditHZ);
        enterView(form);
        const size_t messages = boxes.boxes().size();
        for (QComboBox* combo : {form.ComboBoxBM1, form.ComboBoxBM4, form.ComboBoxNum, form.ComboBoxJG}) {
            for (const char* typed : {"", "abc", "34"}) {
                SCOPED_TRACE(combo->objectName().toStdString() + " '" + typed + "'");
                click(form.Image6);
                emptyField(combo->lineEdit());
                typeInto(combo->lineEdit(), typed);
                const size_t before = stubKodrin().findHzCalls.size();
                pressKey(combo, Qt::Key_Return);  // Enter in a field runs the query
                ASSERT_EQ(stubKodrin().findHzCalls.size(), before + 1);
                const StubFindHzCall& query = lastCornerQuery();
                EXPECT_EQ(query.digits, std::string(4, '\0'));
                EXPECT_EQ(query.digitMask, 0);
                EXPECT_EQ(query.cornerCount, 0);
                EXPECT_EQ(query.strokes, 255);
                EXPECT_EQ(query.structureIndex, 0);
                EXPECT_EQ(listed(form), CornerResults);
                // The counts are the lists' own: 11, 37, 13 and 12 for the corner lists with "无".
                // An editable combo box that took the typed text would have one more.
                EXPECT_EQ(combo->count(), combo == form.ComboBoxBM1 ? 11 : combo == form.ComboBoxNum ? 37 : combo == form.ComboBoxJG ? 13 : 12)
                    << "Enter added an item";
            }
        }
        EXPECT_EQ(boxes.boxes().size(), messages);
    });
}

// ComboBoxBM3 index 4 is "竖(2)": a corner chosen before the query box is used.
TEST_F(SearchView, TheQueryBoxAgainstTheChoiceLists)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        emptyField(form.EditHZ);
        enterView(form);
        chooseItem(form.ComboBoxBM3, 4);

        // The user types at most one character; Enter there runs a character query.
        typeInto(form.Edit1, "习学");
        EXPECT_EQ(form.Edit1->text(), "习");
        EXPECT_EQ(form.ComboBoxBM3->currentIndex(), 4) << "typing into the query box leaves the lists";
        pressKey(form.Edit1, Qt::Key_Return);
        EXPECT_EQ(listed(form), std::vector<std::string>{"习 1730 "});
        EXPECT_TRUE(stubKodrin().findHzCalls.empty());

        // A text that the program sets is not limited.
        form.Edit1->setText("学习字");
        EXPECT_EQ(form.Edit1->text(), "学习字");

        // Choosing a shape empties the query box: the next query is a corner search.
        chooseItem(form.ComboBoxBM1, 3);
        EXPECT_EQ(form.Edit1->text(), "");
        typeInto(form.Edit1, "学");
        emptyField(form.ComboBoxNum->lineEdit());
        EXPECT_EQ(form.Edit1->text(), "") << "typing into a list's field is a change too";
        click(form.Image5);
        ASSERT_EQ(stubKodrin().findHzCalls.size(), 1u);
        EXPECT_EQ(lastCornerQuery().digits, std::string("2\0" "2\0", 4));

        // The program's choices are no change: the return resets the lists and the query box
        // keeps its text.
        typeInto(form.Edit1, "学");
        click(form.Image4);
        EXPECT_EQ(form.Edit1->text(), "学");
        EXPECT_EQ(form.EditHZ->text(), "学");
        for (QComboBox* combo : {form.ComboBoxBM1, form.ComboBoxBM3, form.ComboBoxNum}) {
            EXPECT_EQ(combo->currentIndex(), 0);
            EXPECT_EQ(combo->currentText(), "所有");
        }
        // Only the box from the entry with nothing chosen was raised.
        EXPECT_EQ(boxes.boxes().size(), 1u);
    });
}

TEST_F(SearchView, ASearchThatFindsNothing)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        enterView(form);  // with 学: its code items
        ASSERT_EQ(listed(form).size(), 2u);
        // With findHzAnswer emptied, the corner query finds nothing. The list and both labels are
        // emptied, and no box is raised. ComboBoxJG index 6 is 全包围.
        stubKodrin().findHzAnswer.clear();
        chooseItem(form.ComboBoxJG, 6);
        pressKey(form.ComboBoxJG, Qt::Key_Return);
        EXPECT_EQ(stubKodrin().findHzCalls.size(), 1u);
        EXPECT_TRUE(listed(form).empty());
        EXPECT_EQ(form.LabelHZ->text(), "");
        EXPECT_EQ(form.LabelHZInfo->text(), "");
        EXPECT_TRUE(boxes.lines().empty());
    });
}

TEST_F(SearchView, SelectingSaysOnceAndALostSelectionShowsWithoutSound)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes&) {
        emptyField(form.EditHZ);
        enterView(form);
        chooseItem(form.ComboBoxBM2, 1);
        click(form.Image5);
        ASSERT_EQ(listed(form), CornerResults);

        // A click selects row 2 (凶), which is said once and shown with its information.
        clickItem(form, 2);
        EXPECT_EQ(pronounced(), std::vector<std::string>{"凶"});
        EXPECT_EQ(form.LabelHZ->text(), "凶");
        EXPECT_EQ(infoOf(form), XiongInfo);

        // Another item: the first loses its selection (shown, not said), the second is said.
        clickItem(form, 1);
        EXPECT_EQ(pronounced(), (std::vector<std::string>{"凶", "习"}));
        EXPECT_EQ(form.LabelHZ->text(), "习");
        EXPECT_EQ(infoOf(form), XiInfo);

        // The label is cleared first, so the check that follows proves that losing the selection
        // filled the information in again, without any new sound.
        form.LabelHZInfo->clear();
        clickItem(form, 1, Qt::ControlModifier);  // the selection goes
        EXPECT_TRUE(form.ListView1->selectedItems().isEmpty());
        EXPECT_EQ(pronounced(), (std::vector<std::string>{"凶", "习"}));
        EXPECT_EQ(form.LabelHZ->text(), "习");
        EXPECT_EQ(infoOf(form), XiInfo);

        // A new query empties the labels and the list without a selection event.
        clickItem(form, 0);
        click(form.Image5);
        EXPECT_EQ(pronounced(), (std::vector<std::string>{"凶", "习", "学"}));
        EXPECT_EQ(form.LabelHZ->text(), "");
        EXPECT_EQ(form.LabelHZInfo->text(), "");
        EXPECT_EQ(listed(form), CornerResults);
    });
}

// With EditHZ empty and 习 shown in LabelHZ, returning makes 习 the query. Its code item is added
// after the corner results, and all six lists are set back to index 0.
TEST_F(SearchView, ReturningToTheDictionaryAndEnteringAgain)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes&) {
        // The query box empty, the big character shown: its page, and its codes appended.
        emptyField(form.EditHZ);
        enterView(form);
        chooseItem(form.ComboBoxBM2, 1);
        chooseItem(form.ComboBoxJG, 1);
        click(form.Image5);
        clickItem(form, 1);
        ASSERT_EQ(form.LabelHZ->text(), "习");
        click(form.Image4);
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_FALSE(form.Panel2->isVisible());
        EXPECT_EQ(form.EditHZ->text(), "习");
        EXPECT_EQ(form.LastQuery, u"习");
        EXPECT_EQ(listed(form), (std::vector<std::string>{"学", "习", "凶", "习 1730 "}));
        for (QComboBox* combo : {form.ComboBoxBM1, form.ComboBoxBM2, form.ComboBoxBM3, form.ComboBoxBM4, form.ComboBoxNum,
                                 form.ComboBoxJG})
            EXPECT_EQ(combo->currentIndex(), 0) << combo->objectName().toStdString();

        // A new entry whose query runs: only its own items.
        enterView(form);
        EXPECT_EQ(form.Edit1->text(), "习");
        EXPECT_EQ(listed(form), std::vector<std::string>{"习 1730 "});

        // The query box holding a character: that character's page.
        emptyField(form.Edit1);
        typeInto(form.Edit1, "学");
        click(form.Image4);
        EXPECT_EQ(form.EditHZ->text(), "学");
        EXPECT_EQ(form.LastQuery, u"学");
    });
}

// Image6 is the reset. Every list's chosen item and the typed "abc" go back to "所有", and the query
// box, the list and both labels are emptied.
TEST_F(SearchView, ResetEmptiesTheView)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes&) {
        enterView(form);
        chooseItem(form.ComboBoxBM1, 4);
        typeInto(form.ComboBoxJG->lineEdit(), "abc");
        form.Edit1->setText("学");
        click(form.Image5);
        clickItem(form, 0);
        ASSERT_FALSE(form.LabelHZ->text().isEmpty());
        click(form.Image6);
        for (QComboBox* combo : {form.ComboBoxBM1, form.ComboBoxBM2, form.ComboBoxBM3, form.ComboBoxBM4, form.ComboBoxNum,
                                 form.ComboBoxJG}) {
            EXPECT_EQ(combo->currentIndex(), 0) << combo->objectName().toStdString();
            EXPECT_EQ(combo->currentText(), "所有") << combo->objectName().toStdString();
        }
        EXPECT_EQ(form.Edit1->text(), "");
        EXPECT_EQ(form.ListView1->count(), 0);
        EXPECT_EQ(form.LabelHZ->text(), "");
        EXPECT_EQ(form.LabelHZInfo->text(), "");
    });
}

TEST_F(SearchView, CharacterInformation)
{
    runScenario([](TFormMain& form, testsupport::RecordedBoxes& boxes) {
        enterView(form);
        form.ShowCharInfo(u'凶');
        EXPECT_EQ(infoOf(form), XiongInfo);

        // 龟 has ten codes, 2710 to 2719. Its structure index is 0, which reads as "所有".
        form.ShowCharInfo(u'龟');
        std::string ten = "  笔画数: 7\n  结构 : 所有\n\n  ";
        for (char digit = '0'; digit <= '9'; ++digit) ten += std::string("龟 271") + digit + "\n  ";
        EXPECT_EQ(infoOf(form), ten + "\n  ");

        // Known to a user dictionary alone: no stroke count, no structure name.
        form.ShowCharInfo(u'伱');
        EXPECT_EQ(infoOf(form), "  笔画数: 0\n  结构 : \n\n  伱 2279\n  \n  ");

        // Unknown after known: the new character, the old information.
        form.ShowCharInfo(u'学');
        // An unknown character is still shown in LabelHZ, while LabelHZInfo keeps the last known
        // character's text.
        form.ShowCharInfo(u'丐');
        EXPECT_EQ(form.LabelHZ->text(), "丐");
        EXPECT_EQ(infoOf(form), XueInfo);
        EXPECT_EQ(stubKodrin().lastFlags, 0x0801u);
        EXPECT_TRUE(boxes.lines().empty());
    });
}
