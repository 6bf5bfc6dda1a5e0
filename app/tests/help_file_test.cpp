// The help file of the stage: a compiled HTML help book whose title is the one the help's close
// step looks for, holding the user guide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <platform/codepage.h>

TEST(HelpFile, StageHoldsTheUserGuideUnderItsTitle)
{
    const char* stage = std::getenv("ZUV_STAGE");
    ASSERT_TRUE(stage);
    std::ifstream in(std::string(stage) + "/Zuvdex.chm", std::ios::binary);
    ASSERT_TRUE(in) << "no Zuvdex.chm in the stage";
    const std::string book((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(book.substr(0, 4), "ITSF");
    // The book's title and text are in its language's code page.
    const std::string title = platform::fromUtf16(u"漢字屬性字典", platform::CodePageGbk);
    ASSERT_EQ(title.size(), 12u);
    EXPECT_NE(book.find(title), std::string::npos);
    EXPECT_NE(book.find("/index.html"), std::string::npos);
}
