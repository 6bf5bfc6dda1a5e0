// The word window with the real pronunciation library and its data: the speaker icon asks the
// sound index, and a click on it reaches the sound service (SDL's disk device, whose file
// receives every sample played).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <QWidget>

#include <platform/codepage.h>
#include <platform/paths.h>
#include <platform/sound.h>
#include <pronounce_fixture.h>
#include <sound_test_support.h>
#include <testsupport.h>

#include "word_host.h"

using namespace pelmotest;
using namespace std::chrono_literals;

namespace {

const QRect SpeakerIcon(4, 4, 16, 15);

std::string gbk(std::u16string_view text) { return platform::fromUtf16(text, platform::CodePageGbk); }

// The grabbed speaker icon is the "can speak" picture: its yellow body, ANDed onto the ground,
// keeps red and green and loses blue.
bool showsSpeakable(QWidget* window)
{
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb body = image.pixel(SpeakerIcon.left() + 3, SpeakerIcon.top() + 7);
    return qRed(body) > 200 && qGreen(body) > 200 && qBlue(body) < 50;
}

}  // namespace

TEST(PelmoSound, TheSpeakerAsksTheSoundIndexAndAClickPlaysTheText)
{
    testsupport::TempDir install;
    const std::vector<pronouncetest::FixtureSound> sounds{pronouncetest::fixtureSound("zi4", 0.05, 21),
                                                          pronouncetest::fixtureSound(gbk(u"汉字"), 0.05, 22)};
    pronouncetest::writeDataFiles(install.path(), pronouncetest::dataFiles(sounds, {{gbk(u"字"), "zi4"}}));
    const std::string registry = install.file("registry.reg");
    pronouncetest::writeRegistry(registry, {.installLocation = platform::toWindowsPath(install.path())});
    const std::string disk = install.file("device.raw");

    runScenario({}, [&] {
        setenv("ZUV_REGISTRY", registry.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", disk.c_str(), 1);
        auto pelmo = loadPelmo();
        ASSERT_TRUE(pelmo);
        pelmo->registerHost();
        QWidget* window = pelmo->window();

        TestHost::script = {.text = u"字典", .matchedLength = 1};
        captureAt(window, {300, 300});
        ASSERT_TRUE(waitUntil([window] { return window->isVisible(); }));
        clickAt(window->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(platform::waitForSoundEnd(2s));

        // A word: the index holds it, so the icon offers it, and a click plays it.
        TestHost::script = {.text = u"汉字", .matchedLength = 2};
        captureAt(window, {700, 300});
        EXPECT_TRUE(showsSpeakable(window));
        clickAt(window->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(platform::waitForSoundEnd(2s));

        // A word it lacks: the icon says so, and a click plays nothing.
        TestHost::script = {.text = u"字典", .matchedLength = 2};
        captureAt(window, {300, 600});
        EXPECT_FALSE(showsSpeakable(window));
        clickAt(window->mapToGlobal(QPoint(10, 10)));
        EXPECT_FALSE(platform::soundPlaying());
        platform::closeSoundDevice();

        const std::vector<uint8_t> heard = testsupport::readFile(disk);
        EXPECT_TRUE(soundtest::contains(heard, sounds[0].samples)) << "the character's syllable";
        EXPECT_TRUE(soundtest::contains(heard, sounds[1].samples)) << "the word's own sound";
    });
}
