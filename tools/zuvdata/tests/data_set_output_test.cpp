// The data set made from a small model: the same bytes on every build, and the stage written
// and registered as the sample installation expects.
#include <gtest/gtest.h>
#include <platform/codepage.h>
#include <platform/paths.h>
#include <platform/registry.h>
#include <testsupport.h>

#include <cstdlib>
#include <filesystem>

#include "output/data_set.h"
#include "output/stage.h"
#include "sources/glyphs.h"

using namespace zuvdata;

namespace {

// Every character gets the same strokes, radical, residual strokes and frequency, so only its
// readings, four-corner codes and GB2312/Big5 flags tell them apart. 学 has two codes and 地 has two
// readings, which lets the tests check multi-code and multi-reading output.
Model smallModel()
{
    Unihan u;
    // Each call stores the character under its UTF-16 unit. A second call for the same unit would
    // replace the first, not add to it.
    auto add = [&](char16_t unit, std::vector<std::string> mandarin, std::vector<std::string> codes, bool gb, bool big5) {
        UnihanCharacter c;
        c.totalStrokes = 8;
        c.radical = 39;
        c.residualStrokes = 5;
        c.mandarin = std::move(mandarin);
        c.fourCorner = std::move(codes);
        c.inGb2312 = gb;
        c.inBig5 = big5;
        c.frequency = 1;
        u.characters[unit] = c;
    };
    add(u'学', {"xué"}, {"3240", "9040"}, true, false);
    add(u'习', {"xí"}, {"1712"}, true, false);
    add(u'地', {"de", "dì"}, {"4411"}, true, true);
    add(u'土', {"tǔ"}, {"4010"}, true, true);
    // Radical "39" maps to 子, which is the radical the dictionary test expects to find in 学's
    // zd.dat record.
    u.radicals = {{"39", u'子'}};
    // Each entry gives the traditional form, the simplified form, numbered pinyin and the
    // definitions. 地 is listed twice, as di4 before de5; the dictionary test expects its entries
    // in that order, with the neutral reading's sound named "de".
    std::vector<CedictEntry> entries{
        {u"學習", u"学习", "xue2 xi2", {"to learn", "to study"}},
        {u"土地", u"土地", "tu3 di4", {"land"}},
        {u"學", u"学", "xue2", {"to learn"}},
        {u"地", u"地", "di4", {"earth"}},
        {u"地", u"地", "de5", {"-ly"}},
    };
    return buildModel(u, entries);
}

// Groups are merged into one map, so a later group overwrites an earlier file of the same name.
// Each sound is 50 constant samples whose level rises by one per name in soundsToSpeak's order:
// "de" gets 100, "di4" 101, up to "xue2" at 104. The sounds therefore differ from each other but
// repeat exactly from run to run.
Files allFiles(const Model& model, const GlyphRenderer& glyphs)
{
    Files files = codeBookFiles(model);
    for (auto& [name, bytes] : userDictionaryFiles(model)) files[name] = bytes;
    for (auto& [name, bytes] : dictionaryFiles(model, glyphs)) files[name] = bytes;
    std::map<std::string, std::vector<int16_t>> samples;
    int16_t level = 100;
    for (const auto& [name, text] : soundsToSpeak(model)) samples[name] = std::vector<int16_t>(50, level++);
    for (auto& [name, bytes] : soundFiles(model, samples)) files[name] = bytes;
    return files;
}

}  // namespace

// Two separate builds of the same model must agree byte for byte in every file, including the GIF
// pictures and the sounds.
TEST(DataSet, TheSameModelGivesTheSameBytes)
{
    auto glyphs = GlyphRenderer::open(FontFile);
    Files first = allFiles(smallModel(), *glyphs);
    Files second = allFiles(smallModel(), *glyphs);
    EXPECT_EQ(first, second);
    // The count check comes first so that operator[] is only reached for names that exist.
    // Otherwise a missing name would be inserted as an empty file.
    for (const char* name : {"init.dat", "simall.dat", "vaxiZi.ntw", "ziidx.dat", "zisrm.dat", "ciidx.dat", "cisrm.dat",
                             "vaxiCi.ntw", "vaxiCPY.mpy", "ncipy.txt", "npy.txt", "map.txt", "pingdu.dat", "jtzi0.txt",
                             "zd.dat", "yx.dat", "tif.idx", "tif/学.gif", "htmlhead.txt", "sound.gif", "english.dat",
                             "engHZ.idx", "engCI.idx", "data/py.idx", "data/py.wav", "data/hz1py.txt",
                             "drive_c/vaxi/ZUV2009_CHS/ZDYGBK.TXT"})
        EXPECT_TRUE(first.count(name) && !first[name].empty()) << name;
    // the sounds: one per reading the data uses, 地's two readings both
    std::vector<std::string> names;
    // A fresh model is built here, so this also shows that soundsToSpeak's order is stable across
    // builds.
    for (const auto& [name, text] : soundsToSpeak(smallModel())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"de", "di4", "tu3", "xi2", "xue2"}));
    EXPECT_EQ(first["init.dat"], (Bytes{0xA8, 0x03, 0, 0}));
    // the word-reading table never holds fewer records than its lookup searches
    EXPECT_EQ(first["ncipy.txt"].size(), 145463u * 36);
}

namespace {

// Reads a little-endian 16-bit value. at() throws on a short file, so a truncated record fails the
// test instead of reading past the end.
uint16_t u16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
std::u16string units(const Bytes& b, size_t at, size_t n)
{
    std::u16string s;
    // Stops at the first zero unit, so a NUL-padded fixed field compares equal to its text alone.
    // For example, 7 units of "xué" followed by four NULs gives u"xué".
    for (size_t i = 0; i < n && u16(b, at + 2 * i); ++i) s += static_cast<char16_t>(u16(b, at + 2 * i));
    return s;
}

// One yx.dat entry as decoded from its fields. The defaulted == lets whole vectors of entries be
// compared in one expectation.
struct Entry {
    uint16_t type;
    std::u16string pinyin;
    std::u16string sound;
    std::u16string text;
    bool operator==(const Entry&) const = default;
};

// The entries of a character in zd.dat and yx.dat.
std::vector<Entry> entriesOf(const Files& files, char16_t character, uint16_t* radical = nullptr)
{
    const Bytes& zd = files.at("zd.dat");
    const Bytes& yx = files.at("yx.dat");
    std::vector<Entry> entries;
    // zd.dat holds 12-byte records: the character at byte 0, the entry count in byte 2, the
    // radical at 4, and a 32-bit unit offset into yx.dat at 8 (low word) and 10 (high word). Every
    // record for the character is walked, so entries from duplicate records are appended in file
    // order.
    for (size_t at = 0; at + 12 <= zd.size(); at += 12) {
        if (u16(zd, at) != character) continue;
        // The radical is only written when a record matches; otherwise the caller's value is left
        // as it was.
        if (radical) *radical = u16(zd, at + 4);
        // The offset counts 16-bit units, so it is doubled to give a byte position.
        size_t p = 2 * (u16(zd, at + 8) | size_t(u16(zd, at + 10)) << 16);
        for (int j = 0; j < zd[at + 2]; ++j) {
            size_t length = u16(yx, p + 2);
            // Entry layout: length at +2, a 7-unit pinyin field at +4, the type at +18, an 8-unit
            // sound field at +20, and the text from +36.
            entries.push_back({u16(yx, p + 18), units(yx, p + 4, 7), units(yx, p + 20, 8), units(yx, p + 36, length)});
            // An entry is 18 header units plus its text and the text's NUL. For example, "to
            // learn" has length 8 and takes 19 + 8 = 27 units, which is 54 bytes.
            p += 2 * (19 + length);
        }
    }
    return entries;
}

}  // namespace

TEST(DataSet, DictionaryEntriesAndListFollowTheContentRules)
{
    auto glyphs = GlyphRenderer::open(FontFile);
    Files files = dictionaryFiles(smallModel(), *glyphs);
    uint16_t radical = 0;
    // 学 gets an explanation entry carrying its reading, sound and definition, then a words entry
    // listing 学习 with empty pinyin and sound.
    EXPECT_EQ(entriesOf(files, u'学', &radical),
              (std::vector<Entry>{{1, u"xué", u"xue2", u"to learn"}, {2, u"", u"", u"学习"}}));
    EXPECT_EQ(radical, u'子');
    // the readings in the word list's order, each with its definitions
    EXPECT_EQ(entriesOf(files, u'地'), (std::vector<Entry>{{1, u"dì", u"di4", u"earth"}, {1, u"de", u"de", u"-ly"}}));
    // every simplified character under each of its codes, in code order
    const Bytes& list = files.at("jtzi0.txt");
    std::vector<std::string> codes;
    // jtzi0.txt holds 8-byte records. The code is NUL-terminated at the start of the record, so
    // building a string from the char pointer takes just the code.
    for (size_t at = 0; at + 8 <= list.size(); at += 8) codes.emplace_back(reinterpret_cast<const char*>(&list[at]));
    // 学 appears once under 3240 and once under 9040. All five codes come out sorted.
    EXPECT_EQ(codes, (std::vector<std::string>{"1712", "3240", "4010", "4411", "9040"}));
    // 1712 sorts first, so the first record's character field at byte 5 holds 习 in GBK.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[5]), 2), platform::fromUtf16(u"习", platform::CodePageGbk));
}

TEST(DataSet, StageIsWrittenOnceAndRegistered)
{
    testsupport::TempDir dir;
    std::string stage = dir.file("stage");
    // The picture sits in a subdirectory, so writing the stage must create tif/ as well.
    Files files{{"a.dat", {1, 2, 3}}, {"tif/学.gif", {4}}, {"data/py.idx", {5}}};
    StageReport first = writeStage(stage, files);
    EXPECT_EQ(first.written, 3u);
    EXPECT_EQ(testsupport::readFile(stage + "/tif/学.gif"), std::vector<uint8_t>{4});
    // A stray file placed in a subdirectory the stage already uses. It is not in the file map, so
    // the next write removes it.
    testsupport::writeFile(stage + "/tif/old.gif", std::vector<uint8_t>{9});
    files["a.dat"] = {1, 2};
    // Only a.dat changed, so it alone is rewritten. The other two are counted as unchanged, and
    // the stray file is counted as removed.
    StageReport second = writeStage(stage, files);
    EXPECT_EQ(second.written, 1u);
    EXPECT_EQ(second.unchanged, 2u);
    EXPECT_EQ(second.removed, 1u);
    EXPECT_FALSE(std::filesystem::exists(stage + "/tif/old.gif"));
    EXPECT_EQ(testsupport::readFile(stage + "/a.dat"), (std::vector<uint8_t>{1, 2}));

    writeStageRegistry(stage + "/");
    // The variable points platform::registry::read at the staged file. It is unset right after the
    // read so later tests in this process are not affected.
    setenv("ZUV_REGISTRY", (stage + "/registry.reg").c_str(), 1);
    auto data = platform::registry::read();
    unsetenv("ZUV_REGISTRY");
    ASSERT_TRUE(data);
    using platform::Hive;
    const platform::RegistryValue* programFiles =
        data->value(Hive::LocalMachine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion)", "ProgramFilesDir");
    ASSERT_TRUE(programFiles);
    EXPECT_EQ(programFiles->text, R"(C:\Program Files)");
    const platform::RegistryValue* location = data->value(
        Hive::LocalMachine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{F7519BE3-DDEC-40AB-AF61-2B0D760EF7D7})",
        "InstallLocation");
    ASSERT_TRUE(location);
    EXPECT_EQ(location->text, platform::toWindowsPath(stage));
    // The registry was written for "stage/", yet the location is the stage path without its
    // separator, which ends in the 'e' of "stage".
    EXPECT_EQ(location->text.back(), 'e');  // no trailing backslash
}
