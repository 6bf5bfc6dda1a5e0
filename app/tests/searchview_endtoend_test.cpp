// The search view on the sample installation: this test program plays the dictionary
// application with the staged libraries and data (working directory: the stage), sound going to
// SDL's disk device. Its folder holds no stand-ins, so the libraries come from the stage.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <X11/keysym.h>

#include <algorithm>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "formmain.h"

using namespace apptest;

namespace {

class SearchViewEndToEnd : public DesktopSuite {};

std::u16string found;
uint8_t keepFound(const FindHzResult* list)
{
    found.assign(list + 1, list + 1 + list[0]);
    return 1;
}

// A click of the mouse at a point of the widget (its centre by default), through the X server.
void clickOnScreen(QWidget* widget, QPoint at = {})
{
    const QPoint point = widget->mapToGlobal(at.isNull() ? widget->rect().center() : at);
    movePointer(point.x(), point.y());
    clickFirstButton(1);
}

// Bytes of the disk device's file from offset on that are not silence.
bool soundAfter(const std::string& diskFile, size_t offset)
{
    const std::vector<uint8_t> bytes = testsupport::readFile(diskFile);
    return bytes.size() > offset && std::any_of(bytes.begin() + static_cast<ptrdiff_t>(offset), bytes.end(), [](uint8_t b) { return b != 0; });
}

void scenario(const std::string& diskFile)
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    ASSERT_FALSE(form.setupStopped()) << testing::PrintToString(boxes.lines());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    processEventsUntil([] { return false; }, 1500ms);  // the web view's start-up
    ASSERT_TRUE(form.Kodrin.FindHz);

    // Into the view with the dictionary's character, then two corners chosen with the arrow keys
    // (4 top left, 0 bottom right) and Enter in the last one: mouse and keyboard through the X server.
    clickOnScreen(form.Image2);
    ASSERT_TRUE(processEventsUntil([&] { return form.Panel2->isVisible(); }, 5s));
    clickOnScreen(form.ComboBoxBM1->lineEdit());
    for (int i = 0; i < 5; ++i) tapKey(XK_Down);
    ASSERT_TRUE(processEventsUntil([&] { return form.ComboBoxBM1->currentIndex() == 5; }, 5s));
    clickOnScreen(form.ComboBoxBM4->lineEdit());
    for (int i = 0; i < 2; ++i) tapKey(XK_Down);
    ASSERT_TRUE(processEventsUntil([&] { return form.ComboBoxBM4->currentIndex() == 2; }, 5s));
    EXPECT_EQ(form.Edit1->text(), "");

    // Enter lists exactly what the code-book search finds for that query, in its code order.
    const char digits[4] = {'4', 0, 0, '0'};
    form.Kodrin.FindHz(digits, 0xF00F, 2, MatchAny, 0, form.QueryFlags, keepFound);
    ASSERT_FALSE(found.empty());
    QStringList expected;
    for (char16_t unit : found) expected << QString(QChar(unit));
    const auto listed = [&] {
        QStringList captions;
        for (int i = 0; i < form.ListView1->count(); ++i) captions << form.ListView1->item(i)->text();
        return captions;
    };
    tapKey(XK_Return);
    EXPECT_TRUE(processEventsUntil([&] { return listed() == expected; }, 5s))
        << "listed: " << listed().join(' ').toStdString();
    EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());

    // Selecting a character says it and shows it with its codes.
    const int row = std::min(3, form.ListView1->count() - 1);
    processEventsUntil([] { return false; }, 1500ms);  // what the entry said has ended
    const size_t heard = testsupport::readFile(diskFile).size();
    QListWidgetItem* item = form.ListView1->item(row);
    clickOnScreen(form.ListView1->viewport(), form.ListView1->visualItemRect(item).center());
    EXPECT_TRUE(processEventsUntil([&] { return soundAfter(diskFile, heard); }, 5s)) << "nothing was played";
    EXPECT_EQ(form.LabelHZ->text(), item->text());
    const QString info = form.LabelHZInfo->text();
    EXPECT_TRUE(info.startsWith("  笔画数: ")) << info.toStdString();
    EXPECT_TRUE(info.contains(item->text() + " 4")) << info.toStdString();
    processEventsUntil([] { return false; }, 300ms);  // painted
    form.grab().save(QString::fromStdString(testsupport::artefactDir() + "/search-view.png"));
}

}  // namespace

TEST_F(SearchViewEndToEnd, TwoCornerSearchListsWhatTheCodeBookFinds)
{
    testsupport::TempDir dir;
    const std::string diskFile = dir.file("device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
    setenv("ZUV_REGISTRY", (testsupport::stageDir() + "/registry.reg").c_str(), 1);
    auto child = testsupport::runInChild(
        [&] {
            scenario(diskFile);
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        testsupport::stageDir());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
