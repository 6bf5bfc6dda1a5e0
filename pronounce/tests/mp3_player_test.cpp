// PlayMp3File: an MP3 file plays through the MCI device; failures are shown in a box.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <platform/mci.h>
#include <platform/paths.h>
#include <platform/sound.h>
#include <sound/mp3_writer.h>
#include <sound_test_support.h>
#include <testsupport.h>

#include "mp3_player.h"

namespace {

using namespace std::chrono_literals;
using soundtest::ChildChecks;

TEST(PlayMp3File, PlaysAFileAgainAndShowsWhyAFileDoesNotOpen)
{
    testsupport::TempDir dir;
    // Half a second of a 440 Hz sine at 22,050 samples per second gives 11,025 samples, peaking at
    // 8000.
    std::vector<int16_t> tone(11025);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / 22050.0));
    dir.write("tone.mp3", zuvdata::sound::mp3Image(22050, tone));
    // These bytes are not MPEG audio, so opening them fails with the invalid-file error rather
    // than file-not-found.
    dir.write("text.mp3", std::string_view("not MPEG audio"));

    const auto result = soundtest::runWithDummyDevice([&] {
        ChildChecks checks;
        testsupport::RecordedBoxes boxes;
        // Playing the same file twice checks that the second call closes the device the first one
        // opened and still plays.
        for (int round = 0; round < 2; ++round) {
            pronounce::PlayMp3File(platform::toWindowsPath(dir.file("tone.mp3")));
            checks.expect(platform::soundPlaying(), "the file plays, round " + std::to_string(round));
            checks.expect(platform::waitForSoundEnd(5s), "it ends");
        }
        checks.expect(boxes.boxes().empty(), "no box while the files play");

        // A missing file and an unplayable one: each failed open returns before playing. Each
        // recorded box line joins the caption and the text.
        pronounce::PlayMp3File(platform::toWindowsPath(dir.file("missing.mp3")));
        pronounce::PlayMp3File(platform::toWindowsPath(dir.file("text.mp3")));
        const std::vector<std::string> expected = {
            "打开mp3错误: send MCI_OPEN command failed:" + platform::mciGetErrorString(platform::MCIERR_FILE_NOT_FOUND) + "\n",
            "打开mp3错误: send MCI_OPEN command failed:" + platform::mciGetErrorString(platform::MCIERR_INVALID_FILE) + "\n",
        };
        checks.expect(boxes.lines() == expected, "each failure is shown with the MCI error text");
        // The first failing call closed the tone's device before its own open failed, so nothing
        // is left playing.
        checks.expect(!platform::soundPlaying(), "nothing plays");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
