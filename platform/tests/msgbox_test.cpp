/*
 * Tests the message-box layer: an installed presenter receives each request (owner, text, caption,
 * style) and its answer becomes messageBox's return value. The default presenter prints "caption:
 * text" on one line and answers IDOK. The default case runs in a child process so that its printed
 * output and exit code can be checked.
 */
#include <gtest/gtest.h>

#include <platform/msgbox.h>
#include <testsupport.h>

#include "forked.h"

using namespace platform;

namespace {

TEST(MessageBox, TheDefaultPresenterWritesOneLineAndAnswersOk)
{
    auto result = testsupport::runInChild([] {
        // Installing a presenter and then an empty one checks that the empty function brings back
        // the default rather than leaving the IDNO presenter in place.
        setMessageBoxPresenter([](const MessageBoxRequest&) { return IDNO; });
        setMessageBoxPresenter({});  // the default again
        return messageBox(nullptr, u"Zuvan码电子字典已经运行!", u"提示", MB_OK | MB_ICONINFORMATION);
    });
    EXPECT_EQ(result.exitCode, IDOK);
    EXPECT_EQ(result.output, "提示: Zuvan码电子字典已经运行!\n");
}

TEST(MessageBox, TheInstalledPresenterGetsTheBoxAndGivesTheAnswer)
{
    std::vector<MessageBoxRequest> seen;
    setMessageBoxPresenter([&](const MessageBoxRequest& request) {
        seen.push_back(request);
        return IDNO;
    });
    int owner = 0;
    EXPECT_EQ(messageBox(&owner, u"text", u"caption", MB_YESNO | MB_ICONQUESTION), IDNO);
    setMessageBoxPresenter({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, &owner);
    EXPECT_EQ(seen[0].text, u"text");
    EXPECT_EQ(seen[0].caption, u"caption");
    EXPECT_EQ(seen[0].style, MB_YESNO | MB_ICONQUESTION);
}

TEST(MessageBox, TheAnsiFormConvertsFromTheAnsiCodePage)
{
    // With code page 936 chosen, messageBoxA must decode its byte strings from that page before
    // the box is shown; RecordedBoxes collects the lines printed.
    platformtest::ScopedEnv gbk("ZUV_ANSI_CODEPAGE", "936");
    testsupport::RecordedBoxes boxes;
    EXPECT_EQ(messageBoxA(nullptr, "\xBA\xBA\xD7\xD6", "ERROR", MB_OK), IDOK);
    EXPECT_EQ(boxes.lines(), std::vector<std::string>{"ERROR: 汉字"});
}

}  // namespace
