// The MCI commands: an MP3 file opened on "mpegvideo" plays through the sound service.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <platform/mci.h>
#include <platform/paths.h>
#include <platform/sound.h>
#include <sound/mp3_writer.h>

#include "sound_test_support.h"

namespace {

using namespace std::chrono_literals;
using soundtest::ChildChecks;

// A 0.5 s, 440 Hz tone sampled at 22050 Hz: 11025 mono samples.
constexpr uint32_t ToneRate = 22050;
constexpr double ToneHertz = 440.0;
constexpr double ToneSeconds = 0.5;

std::vector<uint8_t> toneMp3()
{
    // Amplitude 12000 keeps the decoded tone well above the 500 threshold used below to find its
    // edges.
    std::vector<int16_t> samples(static_cast<size_t>(ToneRate * ToneSeconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * ToneHertz * i / ToneRate));
    return zuvdata::sound::mp3Image(ToneRate, samples);
}

TEST(Mci, AnOpenedMp3FilePlaysThroughTheSoundService)
{
    testsupport::TempDir dir;
    dir.write("tone.mp3", toneMp3());
    const auto disk = dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(disk, [&] {
        ChildChecks checks;
        const auto device = platform::soundDevice();
        // 99 marks that no device opened, so the test fails with an exit code of its own.
        if (!device) return 99;
        platform::MciDeviceId id = 0;
        // The mixed-case type still opens, because isMpegVideo compares without case. The path is
        // given in Windows form.
        checks.expect(platform::mciOpen("MPEGVideo", platform::toWindowsPath(dir.file("tone.mp3")), &id) == 0,
                      "the file opens");
        checks.expect(platform::mciPlay(id) == 0, "it plays");
        checks.expect(platform::soundPlaying(), "its sound plays");
        checks.expect(platform::waitForSoundEnd(5s), "its sound ends");
        checks.expect(platform::mciClose(id) == 0, "it closes");
        // The first close erased the entry, so the second finds nothing.
        checks.expect(platform::mciClose(id) == platform::MCIERR_INVALID_DEVICE_ID, "a closed device is gone");
        checks.expect(platform::mciPlay(id) == platform::MCIERR_INVALID_DEVICE_ID, "a closed device does not play");
        // The device is closed before its disk file is read back.
        platform::closeSoundDevice();

        // The first channel of what the device heard: the tone, as long and as high as encoded.
        const auto bytes = testsupport::readFile(disk);
        std::vector<int> heard;
        // Assumes 16-bit samples on the device: a stereo frame is 4 bytes, and only its first 2
        // bytes (the first channel) are kept.
        const size_t frameBytes = 2 * static_cast<size_t>(device->channels);
        for (size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
            heard.push_back(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8));
        // Trims samples quieter than 500 from both ends, so silence around the tone does not count
        // toward its length.
        size_t first = 0, last = heard.size();
        while (first < heard.size() && std::abs(heard[first]) < 500) ++first;
        while (last > first && std::abs(heard[last - 1]) < 500) --last;
        // For example, on a 44100 Hz device, about 22050 loud samples give 0.5 s.
        const double seconds = double(last - first) / device->sampleRate;
        checks.expect(std::abs(seconds - ToneSeconds) < 0.05, "the tone lasted " + std::to_string(seconds) + " s");
        int crossings = 0;
        for (size_t i = first + 1; i < last; ++i) crossings += (heard[i - 1] < 0) != (heard[i] < 0);
        // A sine crosses zero twice per cycle, so 440 crossings over 0.5 s give 440 / 2 / 0.5 =
        // 440 Hz.
        const double hertz = crossings / 2.0 / seconds;
        checks.expect(std::abs(hertz - ToneHertz) < ToneHertz * 0.05, "the tone was " + std::to_string(hertz) + " Hz");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(Mci, RefusesWhatItCannotOpen)
{
    testsupport::TempDir dir;
    dir.write("tone.mp3", toneMp3());
    dir.write("text.mp3", std::string_view("This is a text, not MPEG audio.\n"));
    // Each case fails at a different step of mciOpen: the device type, the file lookup, and then
    // decoding.
    const struct {
        const char* type;
        std::string file;
        platform::MciError error;
    } cases[] = {
        {"waveaudio", dir.file("tone.mp3"), platform::MCIERR_INVALID_DEVICE_NAME},
        {"mpegvideo", dir.file("missing.mp3"), platform::MCIERR_FILE_NOT_FOUND},
        {"mpegvideo", dir.file("text.mp3"), platform::MCIERR_INVALID_FILE},
    };
    for (const auto& c : cases) {
        platform::MciDeviceId id = 0;
        EXPECT_EQ(platform::mciOpen(c.type, platform::toWindowsPath(c.file), &id), c.error) << c.type << " " << c.file;
        EXPECT_FALSE(platform::mciGetErrorString(c.error).empty());
    }
    // 12345 was never handed out, so no open device has it.
    EXPECT_EQ(platform::mciPlay(12345), platform::MCIERR_INVALID_DEVICE_ID);
}

}  // namespace
