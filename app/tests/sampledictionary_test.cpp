// The dictionary view on the sample installation, as a new user meets it: the list filled with
// the sample characters, the first one in the query box and on the page; its code typed and
// Enter looks it up again. Working directory: the stage, whose libraries this folder's
// program loads (it holds no stand-ins).
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWebEngineView>

#include <platform/codepage.h>
#include <testsupport.h>

#include "appsupport.h"
#include "dictionary/ansitext.h"
#include "formmain.h"

using namespace apptest;

namespace {

class SampleDictionary : public DesktopSuite {};

void scenario()
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    ASSERT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
    EXPECT_GT(form.ListBox1->count(), 3000);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The first entry's character in the box and on the page.
    const std::string first = dictionary::ansiText(form.ListBox1->item(0)->text());
    const QString character = dictionary::fromAnsi(first.substr(1, 2));
    EXPECT_EQ(form.EditHZ->text(), character);
    EXPECT_TRUE(pageShows(form, QStringLiteral("<span class=\"styCHAR\">") + character, 20s));
    processEventsUntil([] { return false; }, 500ms);  // painted
    form.screen()->grabWindow(form.winId()).save(QString::fromStdString(testsupport::artefactDir() + "/dictionary-view.png"));

    // Another entry's code, then Enter.
    const int other = form.ListBox1->count() / 2;
    const std::string caption = dictionary::ansiText(form.ListBox1->item(other)->text());
    const QString otherCode = QString::fromStdString(caption.substr(5));
    emptyField(form.EditHZ);
    typeText(&form, otherCode);
    const int selected = form.ListBox1->currentRow();
    ASSERT_GE(selected, 0);
    const QString selectedCharacter =
        dictionary::fromAnsi(dictionary::ansiText(form.ListBox1->item(selected)->text()).substr(1, 2));
    pressKey(&form, Qt::Key_Return);
    EXPECT_EQ(form.EditHZ->text(), selectedCharacter);
    EXPECT_TRUE(form.CodeLine.view().find(otherCode.toStdU16String()) != std::u16string::npos)
        << "code line: " << QString::fromStdU16String(std::u16string(form.CodeLine.view())).toStdString();
    EXPECT_TRUE(pageShows(form, QStringLiteral("<span class=\"styCHAR\">") + selectedCharacter, 20s));
    EXPECT_TRUE(boxes.lines().empty()) << testing::PrintToString(boxes.lines());
}

}  // namespace

TEST_F(SampleDictionary, ListFilledAndACodeLooksItsCharacterUp)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZUV_REGISTRY", (testsupport::stageDir() + "/registry.reg").c_str(), 1);
    auto child = testsupport::runInChild(
        [] {
            scenario();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        testsupport::stageDir());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}
