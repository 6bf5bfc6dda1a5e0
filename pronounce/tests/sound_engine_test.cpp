// The sound engine through the staged library: lookups in probe mode, what reaches the sound
// device, and the read-error box.
#include <gtest/gtest.h>

#include <cerrno>

#include <platform/paths.h>
#include <platform/sound.h>
#include <sound_test_support.h>
#include <testsupport.h>

#include "pronounce_fixture.h"

namespace {

using namespace std::chrono_literals;
using namespace pronouncetest;
using soundtest::ChildChecks;
using soundtest::contains;
using zuvdata::sound::CharSoundName;
using zuvdata::sound::SoundIndexRecord;

// Characters as two GBK bytes.
const std::string CharMa = "\xC2\xED";  // listed once
// The table lookup stops at the first matching record. Its second name "a1" is therefore never
// tried, and the probe answers 0.
const std::string CharNi = "\xC4\xE3";  // listed twice: first with a name the index lacks
// Two-byte text with the high bit set only goes through the table. So this character answers 0
// even though the index holds a record named by its bytes.
const std::string CharAh = "\xB0\xA1";  // not listed, though the index holds a record of its bytes
const std::string CharLast = "\xB0\xA2";  // in record 21,003, the last one searched
// Record 21,004 lies past the 21,004 records searched (indexes 0 to 21,003), so it is never
// matched.
const std::string CharPast = "\xB0\xA3";  // only in record 21,004

struct Scenario {
    testsupport::TempDir dir;
    std::string registry = dir.file("registry.reg");

    // Writes the data files into the temporary folder, plus a registry store whose InstallLocation
    // points at it, so the engine loads this folder's data.
    explicit Scenario(const DataFiles& files)
    {
        writeDataFiles(dir.path(), files);
        writeRegistry(registry, {.installLocation = platform::toWindowsPath(dir.path())});
    }
};

// Filler records bring the table to 21,003 entries. CharLast then lands at index 21,003, the last
// one searched, and CharPast at 21,004, the first one not searched.
std::vector<CharSoundName> tableWithRecordsUpTo21004()
{
    std::vector<CharSoundName> chars = {{CharMa, "ma3"}, {CharNi, "nosuch5"}, {CharNi, "a1"}};
    while (chars.size() < 21003) chars.push_back({"\xA1\xA1", "x"});
    chars.push_back({CharLast, "a1"});
    chars.push_back({CharPast, "ma1"});
    return chars;
}

TEST(SoundEngine, ProbesAnswerWhatTheIndexAndTheTableHold)
{
    const std::string longName(255, 'n');
    const std::vector<FixtureSound> sounds = {fixtureSound("ma1", 0.01, 1),  fixtureSound("a1", 0.01, 2),
                                              fixtureSound("shi1", 0.01, 3), fixtureSound(longName, 0.01, 4),
                                              fixtureSound(CharAh, 0.01, 5)};
    auto files = dataFiles(sounds, tableWithRecordsUpTo21004());
    std::vector<SoundIndexRecord> index;
    // Recomputes each sound's end offset from the wave image sizes so the extra records below
    // continue the same chain.
    for (size_t i = 0, end = 0; i < sounds.size(); ++i) {
        end += sounds[i].named().image.size();
        index.push_back({sounds[i].name, static_cast<uint32_t>(end)});
    }
    const uint32_t end = index.back().endOffset;
    // "same1" ends where the last sound ended, so its extent is empty. "below1" ends one byte
    // earlier, so its extent is reversed.
    index.push_back({"same1", end});  // its end is not above the one before
    index.push_back({"below1", end - 1});
    index.push_back({"after1", end + 100});  // starts where "below1" ended
    // The length is 524,289 bytes, one more than the sound buffer, so it counts as none. "fits1"
    // is exactly 524,288 bytes and is found.
    index.push_back({"huge1", end + 100 + 524289});  // longer than a sound may be
    index.push_back({"fits1", end + 100 + 524289 + 524288});
    index.push_back({"cut1", end + 100 + 524289 + 524288 + 10});
    files.index = zuvdata::sound::soundIndex(index);
    files.index->pop_back();  // "cut1" loses its terminator: a record cut short ends the index

    Scenario scenario(files);
    const auto result = testsupport::runInChild([&] {
        ChildChecks checks;
        auto* engine = loadEngine(scenario.registry);
        if (!engine) return 99;
        // Text is cut at 255 bytes, so the 300-byte name matches the 255-byte record while 254
        // bytes do not. Names match exactly, case and trailing spaces included.
        const std::vector<std::pair<std::string, int32_t>> cases = {
            {"ma1", 1}, {"a1", 1}, {"shi", 1}, {"shi1", 1}, {"ma", 0}, {"Ma1", 0}, {"ma1 ", 0},
            {CharMa, 0},  // "ma3" is not in this index
            {CharNi, 0}, {CharAh, 0}, {CharLast, 1}, {CharPast, 0},
            {"same1", 0}, {"below1", 0}, {"after1", 1}, {"huge1", 0}, {"fits1", 1}, {"cut1", 0},
            {longName + std::string(45, 'x'), 1}, {longName.substr(1), 0}, {"", 0},
        };
        for (const auto& [text, expected] : cases)
            checks.expect(probe(engine, text) == expected, "probe of \"" + text + "\" answers " + std::to_string(expected));

        // The buffer holds the probe byte, "shi", its terminator and a spare byte. The engine
        // writes '1' and a new terminator over the last two.
        char shi[] = {'\0', 's', 'h', 'i', '\0', '?'};
        checks.expect(engine(shi) == 1 && std::string_view(shi + 1, 5) == std::string_view("shi1\0", 5),
                      "\"shi\" is rewritten to \"shi1\" in the caller's buffer");
        checks.expect(!platform::soundPlaying(), "probes play nothing");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(SoundEngine, PlaysASyllableAndIgnoresRequestsWhileItStillPlays)
{
    // "ma1" lasts a full second, so "a1" is asked for while it still plays. "ma3" appears twice,
    // and the index scan only finds the first record of that name.
    const std::vector<FixtureSound> sounds = {fixtureSound("ma1", 1.0, 11), fixtureSound("a1", 0.05, 12),
                                              fixtureSound("shi1", 0.05, 13), fixtureSound("ma3", 0.05, 14),
                                              fixtureSound("ma3", 0.05, 15)};
    Scenario scenario(dataFiles(sounds, {{CharMa, "ma3"}}));
    const auto disk = scenario.dir.file("device.raw");
    const auto result = soundtest::runWithDiskDevice(disk, [&] {
        ChildChecks checks;
        testsupport::RecordedBoxes boxes;
        auto* engine = loadEngine(scenario.registry);
        const auto device = platform::soundDevice();
        if (!engine || !device) return 99;
        // The fixtures are in the device's own format, so their samples reach the disk file
        // unchanged and can be searched for there.
        checks.expect(device->sampleRate == 44100 && device->channels == 2, "the device plays the fixtures' format");

        checks.expect(play(engine, "ma1") == 1, "\"ma1\" is found");
        // "a1" is found but not heard: the engine plays with the no-stop flag, which gives way to
        // a sound still playing.
        checks.expect(play(engine, "a1") == 1, "\"a1\" is found while \"ma1\" plays");
        checks.expect(platform::soundPlaying(), "\"ma1\" plays on");
        checks.expect(platform::waitForSoundEnd(5s), "\"ma1\" ends");
        checks.expect(play(engine, "shi") == 1, "\"shi\" is found");
        checks.expect(platform::waitForSoundEnd(5s), "\"shi1\" ends");
        checks.expect(play(engine, CharMa) == 1, "the character is found");
        checks.expect(platform::waitForSoundEnd(5s), "its sound ends");
        // Closing the device first means the disk file holds everything played before it is read.
        platform::closeSoundDevice();

        const auto heard = testsupport::readFile(disk);
        checks.expect(contains(heard, sounds[0].samples), "\"ma1\" was heard whole");
        checks.expect(!contains(heard, sounds[1].samples), "\"a1\" was not heard");
        checks.expect(contains(heard, sounds[2].samples), "\"shi\" played \"shi1\"");
        // The character goes through the table to "ma3", and the index scan stops at the first
        // record of that name.
        checks.expect(contains(heard, sounds[3].samples), "the character played the first \"ma3\"");
        checks.expect(!contains(heard, sounds[4].samples), "the second \"ma3\" was not heard");
        checks.expect(boxes.boxes().empty(), "no box");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(SoundEngine, ReadsItsDataOnlyOnTheFirstCall)
{
    testsupport::TempDir dir;
    const auto registry = dir.file("registry.reg");
    writeRegistry(registry, {.installLocation = platform::toWindowsPath(dir.path())});
    const auto result = testsupport::runInChild([&] {
        ChildChecks checks;
        auto* engine = loadEngine(registry);
        if (!engine) return 99;
        // The first call runs the one-time load; with no files present, the index stays empty.
        checks.expect(probe(engine, "ma1") == 0, "without data nothing is found");
        writeDataFiles(dir.path(), dataFiles({fixtureSound("ma1", 0.01, 1)}, {}));
        // The load has already run, so files written now are never read in this process.
        checks.expect(probe(engine, "ma1") == 0, "files that appear later are not read");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(SoundEngine, AReadErrorIsShownAndNothingPlays)
{
    const std::vector<FixtureSound> sounds = {fixtureSound("ma1", 0.5, 21), fixtureSound("a1", 0.05, 22)};
    const auto files = dataFiles(sounds, {});
    // The first sound's wave image ends the first extent, and the archive's size ends the second.
    const auto ma1End = sounds[0].named().image.size();
    const auto a1End = files.archive->size();

    DataFiles withoutArchive = files;
    // py.wav is left out while py.idx stays, so the lookup succeeds and only the read fails.
    withoutArchive.archive.reset();
    Scenario missing(withoutArchive);
    auto result = soundtest::runWithDummyDevice([&] {
        ChildChecks checks;
        testsupport::RecordedBoxes boxes;
        auto* engine = loadEngine(missing.registry);
        if (!engine) return 99;
        checks.expect(probe(engine, "ma1") == 1, "a probe never reads py.wav");
        checks.expect(boxes.boxes().empty(), "a probe shows no box");
        checks.expect(play(engine, "ma1") == 1, "a play request still answers 1");
        // With no archive open, no read is tried, so the box shows EBADF and the extent from 0 to
        // the end of "ma1".
        const std::vector<std::string> expected = {"读取文件错误: 错误号: " + std::to_string(EBADF) +
                                                   "，开始偏移: 0，结束偏移: " + std::to_string(ma1End)};
        checks.expect(boxes.lines() == expected, "the read-error box names the file's error and the offsets");
        checks.expect(!platform::soundPlaying(), "nothing plays");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;

    DataFiles shortArchive = files;
    // The archive is one byte short of a1's end. The read returns fewer bytes than the extent
    // without failing, so the error number shown is 0.
    shortArchive.archive->resize(a1End - 1);
    Scenario cut(shortArchive);
    result = soundtest::runWithDummyDevice([&] {
        ChildChecks checks;
        testsupport::RecordedBoxes boxes;
        auto* engine = loadEngine(cut.registry);
        if (!engine) return 99;
        checks.expect(play(engine, "a1") == 1, "a short read still answers 1");
        const std::vector<std::string> expected = {"读取文件错误: 错误号: 0，开始偏移: " + std::to_string(ma1End) +
                                                   "，结束偏移: " + std::to_string(a1End)};
        checks.expect(boxes.lines() == expected, "the short read is shown");
        checks.expect(!platform::soundPlaying(), "half a sound does not play");
        // "ma1" lies whole before the cut, so the same archive still plays it.
        checks.expect(play(engine, "ma1") == 1 && platform::soundPlaying(), "a sound that lies whole in py.wav plays");
        return checks.exitCode();
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
