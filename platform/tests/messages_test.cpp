/*
 * Tests the ids registerWindowMessage hands out. Names get ids from 0xC000 up in order of first
 * use, a name matches regardless of case, an empty name gets 0, and after 0x4000 names the range
 * is full. The child's gtest failure state becomes its exit code, which the parent expects to be
 * 0, printing the child's output otherwise.
 */
#include <gtest/gtest.h>

#include <platform/messages.h>
#include <testsupport.h>

using platform::registerWindowMessage;

namespace {

// Each scenario runs in a fresh child, so the table starts empty.
TEST(RegisteredMessages, OneIdPerNameFrom0xC000)
{
    auto result = testsupport::runInChild([] {
        EXPECT_EQ(registerWindowMessage("TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG"), 0xC000u);
        EXPECT_EQ(registerWindowMessage("TEXTCAPTURE_GETWORD_HIGHLIGHT_OK_MSG"), 0xC001u);
        // The lower-case spelling finds the id given to the upper-case one.
        EXPECT_EQ(registerWindowMessage("textcapture_getword_capture_ok_msg"), 0xC000u);
        EXPECT_EQ(registerWindowMessage(""), 0u);
        EXPECT_EQ(registerWindowMessage("TEXTCAPTURE_GETWORD_HIGHLIGHT_OK_MSG"), 0xC001u);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(RegisteredMessages, TheRangeEndsAt0xFFFF)
{
    auto result = testsupport::runInChild([] {
        uint32_t last = 0;
        // 0x4000 names fill 0xC000 through 0xC000 + 0x3FFF = 0xFFFF exactly.
        for (int i = 0; i < 0x4000; ++i) last = registerWindowMessage("m" + std::to_string(i));
        EXPECT_EQ(last, 0xFFFFu);
        // A full table gives 0 to a new name but still finds names already there.
        EXPECT_EQ(registerWindowMessage("one more"), 0u);
        EXPECT_EQ(registerWindowMessage("m0"), 0xC000u);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
