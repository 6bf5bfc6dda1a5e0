// The dictionary view's data files: the character list's captions and search, and the loading of
// every file at start-up with the message of each failure, on small files made by the writers.
#include <gtest/gtest.h>

#include <filesystem>

#include <platform/codepage.h>
#include <testsupport.h>

#include "dictionary/characterlist.h"
#include "dictionary/datafiles.h"
#include "dictionary/dictionary_writers.h"

namespace zd = zuvdata::dictionary;
using namespace dictionary;

namespace {

std::string gbk(std::u16string_view text) { return platform::fromUtf16(text, platform::CodePageGbk); }

// A complete set of the files, as start-up reads them.
void writeAll(const testsupport::TempDir& dir)
{
    zd::ZdCharacter xue{u'学', 8, u'子', zd::StructureTopBottom, {{zd::SectionExplanation, u"xué", "xue2", u"学习", {}}}};
    const zd::DictionaryFiles dictionary = zd::writeDictionary({xue});
    const zd::EnglishFiles english = zd::writeEnglish({{u"学", u"to study"}}, {{u"学习", u"to learn"}});
    dir.write("jtzi0.txt", zd::writeCharacterList({{"9040", gbk(u"学")}, {"1730", gbk(u"习")}}));
    dir.write("htmlhead.txt", zd::writePageHead(u"<html><body>"));
    dir.write("engHZ.idx", english.characterIndex);
    dir.write("engCI.idx", english.wordIndex);
    dir.write("english.dat", english.data);
    dir.write("zd.dat", dictionary.zd);
    dir.write("yx.dat", dictionary.yx);
    dir.write("tif.idx", zd::writePictureIndex({u'学', u'习', u'字'}));
}

// Runs the start-up's two loading steps in a child whose working directory is dir.
template <typename Check>
void loadIn(const testsupport::TempDir& dir, Check check)
{
    auto child = testsupport::runInChild(
        [&] {
            DictionaryData data;
            std::optional<LoadError> error = loadCharacterList(data);
            if (!error) error = loadDataFiles(data, u"file:///stage/");
            check(data, error);
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        dir.path());
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

}  // namespace

TEST(CharacterList, CaptionsInFileOrderLeavingOutRecordElevenAndFeFd)
{
    std::vector<zd::ListRecord> records;
    for (int i = 0; i < 20; ++i) records.push_back({std::to_string(1000 + i), gbk(u"字")});
    records[3].character = "\xFE\xA1";
    records[15].character = "\xFD\x9C";
    records[7] = {"1", gbk(u"一")};
    zd::Bytes bytes = zd::writeCharacterList(records);
    bytes.insert(bytes.end(), {'9', '9', 0, 0, 0});  // a partial record

    const std::vector<std::string> captions = listCaptions(bytes);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
        if (i != 11 && i != 3 && i != 15) expected.push_back(" " + records[i].character + "  " + records[i].code);
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(captions[6], " " + gbk(u"一") + "  1");
    EXPECT_TRUE(listCaptions({}).empty());
}

TEST(CharacterList, TypingSelectsTheFirstEntryByCharacterOrCode)
{
    const std::vector<std::string> captions = {" " + gbk(u"学") + "  9040", " " + gbk(u"字") + "  3040",
                                               " " + gbk(u"学") + "  90", " " + gbk(u"习") + "  1730"};
    const std::pair<std::string, std::optional<size_t>> cases[] = {
        {"3040", 1},                 // a code
        {"90", 0},                   // the beginning of a code: the first entry with it
        {"1", 3},                    // 9040 holds no 1; 1730 begins with it
        {gbk(u"学"), 0},             // a character: its first entry
        {gbk(u"习") + "  17", 3},    // the caption from its character on
        {" " + gbk(u"字"), std::nullopt},  // a blank first: found at position 1 only
        {"40", std::nullopt},        // inside a code, never at its start
        {"5555", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, entry] : cases) EXPECT_EQ(findListEntry(captions, text), entry) << text;
    EXPECT_EQ(captionCharacter(captions[3]), gbk(u"习"));
}

TEST(DataFiles, LoadsEveryFileAndHoldsItForTheRun)
{
    testsupport::TempDir dir;
    writeAll(dir);
    // 20 bytes of tif.idx: three records and a remainder.
    zd::Bytes tif = zd::writePictureIndex({u'学', u'习', u'字'});
    tif.insert(tif.end(), {1, 2});
    dir.write("tif.idx", tif);
    loadIn(dir, [](const DictionaryData& data, const std::optional<LoadError>& error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(listCaptions(data.listRecords).size(), 2u);
        EXPECT_EQ(data.PageHead, u"<html><body>");
        EXPECT_EQ(data.ExeDir, u"file:///stage/");
        EXPECT_EQ(data.ZdTable[0].zdChar, u'学');
        EXPECT_EQ(data.ZdTable[0].strokeCount, 8);
        EXPECT_EQ(data.ZdTable[1].zdChar, 0);
        ASSERT_TRUE(data.YxImage);
        EXPECT_EQ(data.YxImage->size(), 19u + 2);
        EXPECT_EQ(data.TifCount(), 3u);
        EXPECT_EQ(data.TifList[2].pictureChar, u'字');
        EXPECT_EQ(data.views.size(), 4u);  // htmlhead.txt and the three English files
        EXPECT_EQ(data.openFiles.size(), 8u);
    });
}

TEST(DataFiles, EachFailureStopsTheSetUpWithItsMessage)
{
    struct Case {
        const char* file;
        std::u16string message;
        size_t captions;     // list entries loaded before the failure
        bool pageHead, exeDir, zd, yx;
    };
    const Case cases[] = {
        {"jtzi0.txt", u"Could not open jtzi.txt file.", 0, false, false, false, false},
        {"htmlhead.txt", u"Could not open htmlhead.txt.txt file.", 2, false, false, false, false},
        {"engHZ.idx", u"Could not open engHZ.idx file.", 2, true, false, false, false},
        {"engCI.idx", u"Could not open engCI.idx file.", 2, true, false, false, false},
        {"english.dat", u"Could not open english.dat file.", 2, true, false, false, false},
        {"zd.dat", u"Could not open zd.dat file.", 2, true, true, false, false},
        {"yx.dat", u"Could not open yx.dat file.", 2, true, true, true, false},
        {"tif.idx", u"Could not open tif.idx file.", 2, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::TempDir dir;
        writeAll(dir);
        std::filesystem::remove(dir.file(c.file));
        loadIn(dir, [&](const DictionaryData& data, const std::optional<LoadError>& error) {
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, c.message);
            EXPECT_EQ(listCaptions(data.listRecords).size(), c.captions);
            EXPECT_EQ(!data.PageHead.empty(), c.pageHead);
            EXPECT_EQ(!data.ExeDir.empty(), c.exeDir);
            EXPECT_EQ(data.ZdTable[0].zdChar == u'学', c.zd);
            EXPECT_EQ(data.YxImage.has_value(), c.yx);
            EXPECT_EQ(data.TifCount(), 0u);
        });
    }
}

TEST(DataFiles, EdgesOfTheFormats)
{
    testsupport::TempDir dir;
    writeAll(dir);
    // An empty mapped file cannot be mapped: it counts as missing.
    dir.write("engCI.idx", std::string());
    loadIn(dir, [](const DictionaryData&, const std::optional<LoadError>& error) {
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, u"Could not open engCI.idx file.");
    });

    writeAll(dir);
    // A head with a NUL ends there; an empty list is no failure; a zd.dat beyond the table's
    // 4653 records is cut to them.
    dir.write("htmlhead.txt", zd::writePageHead(std::u16string(u"<html>\0tail", 11)));
    dir.write("jtzi0.txt", std::string());
    std::vector<zd::ZdCharacter> many(MaxZdRecords + 2);
    for (size_t i = 0; i < many.size(); ++i) many[i].character = static_cast<char16_t>(0x4E00 + i);
    dir.write("zd.dat", zd::writeDictionary(many).zd);
    loadIn(dir, [](const DictionaryData& data, const std::optional<LoadError>& error) {
        EXPECT_FALSE(error);
        EXPECT_TRUE(data.listRecords.empty());
        EXPECT_EQ(data.PageHead, u"<html>");
        EXPECT_EQ(data.ZdTable[MaxZdRecords - 1].zdChar, 0x4E00 + MaxZdRecords - 1);
    });
}
