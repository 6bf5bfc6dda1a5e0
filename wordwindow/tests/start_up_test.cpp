// Loading the word window library: its windows, its data files, the libraries it loads by
// edition, and the exports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <testsupport.h>

#include "word_host.h"

using namespace pelmotest;

namespace {

// Answers the first top-level widget whose meta-object class name matches exactly, or nullptr when
// none does.
QWidget* topLevelOfClass(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), className) == 0) return widget;
    return nullptr;
}

}  // namespace

TEST(PelmoStartUp, CreatesBothWindowsHiddenWithOneStableHandle)
{
    runScenario({}, [] {
        std::string error;
        auto pelmo = loadPelmo(&error);
        ASSERT_TRUE(pelmo) << error;
        QWidget* window = pelmo->window();
        ASSERT_NE(window, nullptr);
        // The handle the library hands out is its top-level window of class FxZiWnd.
        EXPECT_EQ(window, topLevelOfClass("FxZiWnd"));
        EXPECT_FALSE(window->isVisible());
        QWidget* tipWindow = topLevelOfClass("TTWnd");
        ASSERT_NE(tipWindow, nullptr);
        EXPECT_FALSE(tipWindow->isVisible());

        // After setTradion and its events the handle from GetHzHandle must still be the same
        // window.
        pelmo->setTradion(0x0101);
        runEvents(50);
        EXPECT_EQ(pelmo->GetHzHandle(), window);
        // A second load reuses the module and its window.
        auto again = loadPelmo();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetHzHandle(), window);
    });
}

TEST(PelmoStartUp, MissingFrequencyTableFailsTheLoadWithItsMessage)
{
    runScenario({.frequencyTable = false}, [] {
        // Collects the message boxes shown while it lives, with their text lines, owner and style.
        testsupport::RecordedBoxes boxes;
        EXPECT_FALSE(loadPelmo());
        EXPECT_EQ(boxes.lines(), std::vector<std::string>{"ERROR: Could not open pingdu.dat file."});
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // The box has no owner window and only an OK button.
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, platform::MB_OK);
        // The failed load leaves no window of its behind.
        EXPECT_EQ(topLevelOfClass("FxZiWnd"), nullptr);
        EXPECT_EQ(topLevelOfClass("TTWnd"), nullptr);
        runEvents(50);
    });
}

TEST(PelmoStartUp, WithoutAnApplicationTheLoadFails)
{
    // Without a QApplication the load must answer nullopt.
    runScenario({.application = false}, [] { EXPECT_FALSE(loadPelmo()); });
}

// The creation handler loads the pronunciation library, then the edition's user dictionaries.
TEST(PelmoStartUp, LoadsTheEditionsUserDictionaries)
{
    struct Case {
        const char* name;
        Scenario scenario;
        std::vector<std::string> loaded;
    };
    const std::vector<Case> cases{
        {"simplified", {.edition = 936}, {"Pronounce", "Ubook1"}},
        {"traditional (its first library is missing)", {.edition = 950}, {"Pronounce", "Ubook3"}},
        {"English", {.edition = 1252}, {"Pronounce", "Ubook4"}},
        {"no init.dat: English", {.edition = std::nullopt}, {"Pronounce", "Ubook4"}},
        {"two bytes of init.dat fill the low-order bytes: 950", {.editionBytes = std::vector<uint8_t>{0xB6, 0x03}},
         {"Pronounce", "Ubook3"}},
    };
    // Each case runs in its own child and working directory, so modules.txt holds only that load's
    // modules.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runScenario(c.scenario, [&c] {
            ASSERT_TRUE(loadPelmo());
            EXPECT_EQ(loadedStandIns(), c.loaded);
        });
    }
}
