// The capture control against real windows: a GTK window showing 我们学习汉字 on a private X
// server and session bus.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "accessibletext.h"
#include "desktop.h"
#include "x11/x11windows.h"

using namespace apptest;

namespace {

const std::u16string Sample = u"我们学习汉字";

struct GtkTextWindow {
    std::unique_ptr<ChildProcess> process;
    std::map<int, std::pair<int, int>> centres;  // character index → screen point
};

GtkTextWindow showText(const std::string& text, int x, int y, std::vector<std::string> env = {})
{
    GtkTextWindow window;
    ChildProcess::Options options;
    options.setEnv = std::move(env);
    window.process = std::make_unique<ChildProcess>(std::vector<std::string>{GTK_TEXT_WINDOW, text, std::to_string(x),
                                                                             std::to_string(y)},
                                                    options);
    while (auto line = window.process->readLine(20s)) {
        if (*line == "ready") return window;
        std::istringstream fields(*line);
        std::string word;
        int index = 0, cx = 0, cy = 0;
        if (fields >> word >> index >> cx >> cy && word == "char") window.centres[index] = {cx, cy};
    }
    ADD_FAILURE() << "the GTK window did not come up";
    return window;
}

class CaptureOnDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop_ = new PrivateDesktop; }
    static void TearDownTestSuite() { delete desktop_; }
    static PrivateDesktop* desktop_;
};
PrivateDesktop* CaptureOnDesktop::desktop_ = nullptr;

}  // namespace

TEST_F(CaptureOnDesktop, TextAndIndexOfEveryCharacterUnderThePointer)
{
    GtkTextWindow window = showText("我们学习汉字", 100, 100);
    ASSERT_EQ(window.centres.size(), Sample.size());
    for (const auto& [index, centre] : window.centres) {
        SCOPED_TRACE(index);
        auto client = x11::clientWindowAt(centre.first, centre.second);
        ASSERT_TRUE(client);
        EXPECT_EQ(client->pid, window.process->pid());
        auto found = getword::accessibleTextAt(client->pid, centre.first, centre.second, 1.0);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->text, Sample);
        EXPECT_EQ(found->index, index);
    }
}

TEST_F(CaptureOnDesktop, PointBesideTheTextHasNoCharacter)
{
    GtkTextWindow window = showText("我们学习汉字", 100, 300);
    ASSERT_FALSE(window.centres.empty());
    // The label's padding: inside the window, left of the first character.
    const auto [firstX, firstY] = window.centres.at(0);
    auto client = x11::clientWindowAt(firstX - 30, firstY);
    ASSERT_TRUE(client);
    auto found = getword::accessibleTextAt(client->pid, firstX - 30, firstY, 1.0);
    if (found) {
        EXPECT_EQ(found->index, -1);
    }
    EXPECT_FALSE(x11::clientWindowAt(5, 5));  // bare root window: nobody's
}

TEST_F(CaptureOnDesktop, ScaledApplicationIsAskedInItsOwnCoordinates)
{
    GtkTextWindow window = showText("我们学习汉字", 100, 500, {"GDK_SCALE=2"});
    ASSERT_EQ(window.centres.size(), Sample.size());
    const auto [x, y] = window.centres.at(2);
    auto client = x11::clientWindowAt(x, y);
    ASSERT_TRUE(client);
    EXPECT_EQ(getword::applicationScale(client->pid), 2.0);
    auto found = getword::accessibleTextAt(client->pid, x, y, getword::applicationScale(client->pid));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, Sample);
    EXPECT_EQ(found->index, 2);
}
