// The sound service on SDL's disk device: what reaches the device, NOSTOP, files, the default
// sound, and the dummy device when no other opens.
#include <gtest/gtest.h>

#include <cstdlib>

#include <platform/paths.h>
#include <platform/sound.h>
#include <sound/wave_writer.h>

#include "sound_test_support.h"

namespace {

using namespace std::chrono_literals;
using platform::SND_ASYNC;
using platform::SND_FILENAME;
using platform::SND_MEMORY;
using platform::SND_NODEFAULT;
using platform::SND_NOSTOP;
using soundtest::ChildChecks;
using soundtest::contains;
using zuvdata::sound::sampleBytes;
using zuvdata::sound::waveImage;

// The image is passed in memory and the call returns without waiting for the sound.
constexpr uint32_t Memory = SND_ASYNC | SND_MEMORY;

// Samples in the device's own format last `seconds`; their bytes reach the device unchanged.
struct DeviceSound {
    std::vector<uint8_t> samples;
    std::vector<uint8_t> image;
};

// count is frames times channels; for example, 44100 Hz stereo for 0.5 s gives 22050 * 2 = 44100
// samples. Each sound in one test gets its own seed.
DeviceSound deviceSound(const platform::SoundDevice& device, double seconds, int seed)
{
    const auto count = static_cast<size_t>(device.sampleRate * seconds) * device.channels;
    auto samples = sampleBytes(soundtest::distinctSamples(count, seed));
    // The header states the device's own channels and rate at 16 bits, so the samples need no
    // conversion on their way to the device.
    auto image = waveImage({static_cast<uint16_t>(device.channels), static_cast<uint32_t>(device.sampleRate), 16}, samples);
    return {std::move(samples), std::move(image)};
}

// Reads the disk file as little-endian int16 values; an odd trailing byte is dropped.
std::vector<int16_t> heardSamples(const std::string& diskFile)
{
    const auto bytes = testsupport::readFile(diskFile);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// Skips leading zero samples to find where the first sound begins. Returns samples.size() when
// every sample is zero.
size_t firstSound(const std::vector<int16_t>& samples)
{
    size_t at = 0;
    while (at < samples.size() && samples[at] == 0) ++at;
    return at;
}

TEST(PlaySound, SamplesReachTheDeviceByteExactFromTheServicesOwnCopy)
{
    testsupport::TempDir dir;
    const auto disk = dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(disk, [&] {
        ChildChecks checks;
        const auto device = platform::soundDevice();
        checks.expect(device && device->driver == "disk", "the disk device is open");
        if (!device) return checks.exitCode();
        // A 0.5 s sound in the device's own format, built with seed 1.
        auto sound = deviceSound(*device, 0.5, 1);
        checks.expect(platform::playSound(sound.image, Memory), "the sound is handed to the device");
        // Overwriting the image right after the call shows that the device plays from the
        // service's copy, not from the caller's buffer.
        std::fill(sound.image.begin(), sound.image.end(), 0x55);  // the caller's buffer is free at once
        checks.expect(platform::soundPlaying(), "the sound plays after the call returned");
        checks.expect(platform::waitForSoundEnd(5s), "the sound ends");
        platform::closeSoundDevice();
        // contains must find the sample bytes verbatim, so any change on the way to the device
        // fails here.
        checks.expect(contains(testsupport::readFile(disk), sound.samples), "the device got the samples unchanged");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(PlaySound, ConvertsEachSoundToTheDeviceFormat)
{
    testsupport::TempDir dir;
    const auto disk = dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(disk, [&] {
        ChildChecks checks;
        const auto device = platform::soundDevice();
        if (!device) return 99;
        const size_t channels = device->channels;

        // 8-bit mono at the device's rate: each frame's channels carry the sample, widened.
        constexpr size_t Frames = 2000;
        std::vector<uint8_t> bytes(Frames);
        // The values cycle through 130..249, all above the 8-bit midpoint of 128. Every widened
        // sample is therefore nonzero, and firstSound lands on frame 0.
        for (size_t i = 0; i < Frames; ++i) bytes[i] = static_cast<uint8_t>(130 + i % 120);
        checks.expect(platform::playSound(waveImage({1, static_cast<uint32_t>(device->sampleRate), 8}, bytes), Memory),
                      "8-bit mono plays");
        checks.expect(platform::waitForSoundEnd(5s), "8-bit mono ends");
        platform::closeSoundDevice();
        auto heard = heardSamples(disk);
        const size_t start = firstSound(heard);
        // Each mono frame must appear once in every device channel.
        checks.expect(heard.size() >= start + Frames * channels, "every 8-bit frame reached the device");
        for (size_t i = 0; i < Frames && start + (i + 1) * channels <= heard.size(); ++i) {
            // 8-bit samples are unsigned around 128; widening shifts and scales them by 256. So
            // 130 becomes 512, and 249 becomes 30976. The tolerance of 256 allows one 8-bit step.
            const int expected = (bytes[i] - 128) * 256;
            for (size_t c = 0; c < channels; ++c) {
                const int got = heard[start + i * channels + c];
                // The first mismatch is reported and the check stops, so a bad run gives one
                // message rather than thousands.
                if (std::abs(got - expected) > 256) {
                    checks.expect(false, "frame " + std::to_string(i) + " holds " + std::to_string(got) +
                                             ", not about " + std::to_string(expected));
                    return checks.exitCode();
                }
            }
        }

        // 16-bit mono at a quarter of the device's rate lasts as long at the device: four times
        // as many frames.
        constexpr size_t SlowFrames = 1000;
        // A constant level survives resampling unchanged. Its frames can then be counted without
        // knowing exactly where conversion puts them.
        const std::vector<int16_t> level(SlowFrames, 10000);
        checks.expect(platform::playSound(waveImage({1, static_cast<uint32_t>(device->sampleRate / 4), 16},
                                                    sampleBytes(level)),
                                          Memory),
                      "16-bit mono at a lower rate plays");
        checks.expect(platform::waitForSoundEnd(5s), "16-bit mono ends");
        platform::closeSoundDevice();
        heard = heardSamples(disk);
        size_t levelFrames = 0;
        // Counts frames whose first channel is within 500 of 10000 and whose first and last
        // channels agree.
        for (size_t frame = 0; frame + channels <= heard.size(); frame += channels)
            levelFrames += std::abs(heard[frame] - 10000) < 500 && heard[frame] == heard[frame + channels - 1];
        // 1000 frames at a quarter rate should become 4000 device frames, so the count must lie
        // strictly between 3880 and 4120.
        checks.expect(levelFrames > SlowFrames * 4 * 97 / 100 && levelFrames < SlowFrames * 4 * 103 / 100,
                      std::to_string(levelFrames) + " frames at the level, not about " + std::to_string(SlowFrames * 4));
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(PlaySound, NoStopYieldsToASoundThatStillPlays)
{
    testsupport::TempDir dir;
    const auto disk = dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(disk, [&] {
        ChildChecks checks;
        const auto device = platform::soundDevice();
        if (!device) return 99;
        // One second is long enough that it still plays during the refused calls that follow.
        const auto playing = deviceSound(*device, 1.0, 3);
        const auto refused = deviceSound(*device, 0.05, 4);
        const auto later = deviceSound(*device, 0.05, 5);
        checks.expect(platform::playSound(playing.image, Memory | SND_NOSTOP), "the first sound plays");
        // queueSound returns Busy while the first sound plays, and play turns that into false.
        checks.expect(!platform::playSound(refused.image, Memory | SND_NOSTOP), "NOSTOP is refused while it plays");
        // With NOSTOP, playSound by name checks soundPlaying before it looks for the file, so even
        // the default sound is refused.
        checks.expect(!platform::playSound("no such file.wav", SND_ASYNC | SND_NOSTOP),
                      "NOSTOP refuses the default sound too");
        checks.expect(platform::soundPlaying(), "the first sound still plays");
        checks.expect(platform::waitForSoundEnd(5s), "the first sound ends");
        checks.expect(!platform::soundPlaying(), "nothing plays after the end");
        // Once the queue has drained, NOSTOP has nothing to yield to.
        checks.expect(platform::playSound(later.image, Memory | SND_NOSTOP), "NOSTOP plays once the sound ended");
        checks.expect(platform::waitForSoundEnd(5s), "the later sound ends");
        platform::closeSoundDevice();
        const auto heard = testsupport::readFile(disk);
        checks.expect(contains(heard, playing.samples), "the first sound was heard whole");
        // The refused image never reached the queue, so its bytes must be absent.
        checks.expect(!contains(heard, refused.samples), "the refused sound was not heard");
        checks.expect(contains(heard, later.samples), "the later sound was heard");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Without NOSTOP, queueSound replaces the queued sound instead of appending to it.
TEST(PlaySound, ANewSoundStopsTheOneThatPlays)
{
    testsupport::TempDir dir;
    const auto disk = dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(disk, [&] {
        ChildChecks checks;
        const auto device = platform::soundDevice();
        if (!device) return 99;
        const auto first = deviceSound(*device, 1.0, 6);
        const auto second = deviceSound(*device, 0.05, 7);
        checks.expect(platform::playSound(first.image, Memory), "the first sound plays");
        checks.expect(platform::playSound(second.image, Memory), "the second sound plays");
        checks.expect(platform::waitForSoundEnd(5s), "the second sound ends");
        platform::closeSoundDevice();
        const auto heard = testsupport::readFile(disk);
        // The first sound is one second long, and the second call cut it short, so its full sample
        // run never appears.
        checks.expect(!contains(heard, first.samples), "the first sound was cut");
        checks.expect(contains(heard, second.samples), "the second sound was heard whole");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(PlaySound, FilesPlayByPathAndAMissingOnePlaysTheDefaultSound)
{
    testsupport::TempDir dir;
    const auto disk = dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(
        disk,
        [&] {
            ChildChecks checks;
            const auto device = platform::soundDevice();
            if (!device) return 99;
            // A path in Windows form to a file that does not exist.
            const auto missing = platform::toWindowsPath(dir.file("missing.wav"));

            // The default sound comes first, so it is the first thing the device hears.
            checks.expect(!platform::playSound(missing, SND_ASYNC | SND_FILENAME | SND_NODEFAULT),
                          "a missing file with NODEFAULT is refused");
            checks.expect(!platform::soundPlaying(), "NODEFAULT plays nothing");
            // The UTF-16 name goes through utf16ToUtf8. The file is missing and NODEFAULT is not
            // set, so the default tone plays.
            checks.expect(platform::playSound(std::u16string(u"missing.wav"), SND_ASYNC | SND_FILENAME),
                          "a missing file plays the default sound");
            checks.expect(platform::waitForSoundEnd(5s), "the default sound ends");

            const auto sound = deviceSound(*device, 0.05, 8);
            testsupport::writeFile(dir.file("sound.wav"), sound.image);
            checks.expect(platform::playSound(platform::toWindowsPath(dir.file("sound.wav")), SND_ASYNC | SND_FILENAME),
                          "a file plays by its Windows-form path");
            checks.expect(platform::waitForSoundEnd(5s), "the file's sound ends");
            // SND_MEMORY with a name returns false before any file is opened.
            checks.expect(!platform::playSound("sound.wav", SND_ASYNC | SND_MEMORY), "a name is no memory image");
            checks.expect(platform::playSound("sound.wav", SND_ASYNC | SND_NODEFAULT),
                          "a bare name without SND_FILENAME is a file in the working folder");
            checks.expect(platform::waitForSoundEnd(5s), "the file's sound ends again");
            // The image starts with RIFF but is far too short, so parseWaveImage refuses it and
            // nothing is queued.
            testsupport::writeFile(dir.file("broken.wav"), std::string_view("RIFF...."));
            checks.expect(!platform::playSound("broken.wav", SND_ASYNC | SND_FILENAME), "a malformed file is refused");
            checks.expect(!platform::soundPlaying(), "a malformed file plays nothing");
            platform::closeSoundDevice();

            const auto heard = heardSamples(disk);
            const size_t start = firstSound(heard);
            // Looks at 0.1 s from the first nonzero sample, which lies inside the 0.15 s default
            // tone.
            const size_t toneSamples = static_cast<size_t>(device->sampleRate * 0.1) * device->channels;
            int loudest = 0;
            bool channelsAgree = true;
            for (size_t i = start; i < start + toneSamples && i + device->channels <= heard.size(); i += device->channels) {
                loudest = std::max(loudest, std::abs(int{heard[i]}));
                // The mono tone is spread to every channel, so the first and last channels of each
                // frame must match.
                channelsAgree = channelsAgree && heard[i] == heard[i + device->channels - 1];
            }
            // The tone peaks at 8000, so a peak above 7000 shows it came through. The limit of
            // 8200 allows a little overshoot and rules out the louder test sounds.
            checks.expect(loudest > 7000 && loudest <= 8200 && channelsAgree,
                          "the default tone came first (loudest sample " + std::to_string(loudest) + ")");
            const auto bytes = testsupport::readFile(disk);
            // The file played twice, once by its Windows path and once by its bare name, so its
            // bytes must appear at two positions.
            const auto once = std::search(bytes.begin(), bytes.end(), sound.samples.begin(), sound.samples.end());
            checks.expect(once != bytes.end() &&
                              std::search(once + 1, bytes.end(), sound.samples.begin(), sound.samples.end()) != bytes.end(),
                          "the file was heard twice");
            return checks.exitCode();
        },
        dir.path());
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(PlaySound, MalformedImageIsRefusedAndPlaysNothing)
{
    const auto result = soundtest::runWithDummyDevice([] {
        ChildChecks checks;
        auto image = waveImage({1, 8000, 16}, sampleBytes(soundtest::distinctSamples(800, 9)));
        // Dropping the last byte leaves the data shorter than the image's header states.
        image.resize(image.size() - 1);
        checks.expect(!platform::playSound(image, Memory), "a truncated image is refused");
        checks.expect(!platform::soundPlaying(), "nothing plays");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(PlaySound, FallsBackToTheDummyDeviceWhenNoneOpens)
{
    testsupport::TempDir dir;
    // The disk device cannot write into a folder that does not exist, so it does not open.
    const auto result = soundtest::runWithDiskDevice(dir.file("no folder/device.raw"), [] {
        ChildChecks checks;
        const auto device = platform::soundDevice();
        // When the disk device cannot open, the driver reported is "dummy".
        checks.expect(device && device->driver == "dummy", "the dummy device stands in");
        if (!device) return checks.exitCode();
        checks.expect(platform::playSound(deviceSound(*device, 0.5, 10).image, Memory), "a sound plays");
        // The dummy device still takes the sound's real length to play it, so the sound still
        // counts as playing right after the call returns.
        checks.expect(platform::soundPlaying(), "it plays in real time");
        checks.expect(platform::waitForSoundEnd(5s), "it ends");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
