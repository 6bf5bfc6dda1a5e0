// The stamp that lets a second build of an unchanged data set do nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <testsupport.h>

#include "stamp.h"

using namespace zuvdata;
namespace fs = std::filesystem;

namespace {

// Writes two source files and three staged files: one in a subfolder with a non-ASCII name, one
// with a space in its name, and one empty. It then writes the stamp from those sources and that
// file list. holds() describes the inputs again on each call, so a source changed since SetUp
// shows up.
struct StampedStage : ::testing::Test {
    testsupport::TempDir sources, stage;
    Files files{{"zd.dat", Bytes(10, 1)}, {"tif/中.gif", Bytes(3, 2)}, {"my file.txt", Bytes(0)}};
    std::vector<std::string> inputs{sources.file("tool"), sources.file("font.ttc")};

    void SetUp() override
    {
        sources.write("tool", "v1");
        sources.write("font.ttc", "glyphs");
        for (const auto& [name, bytes] : files) {
            fs::create_directories((fs::path(stage.path()) / name).parent_path());
            stage.write(name, bytes);
        }
        writeStamp(stage.path(), describeInputs(inputs), files);
    }
    bool holds() const { return stampHolds(stage.path(), describeInputs(inputs)); }
};

TEST_F(StampedStage, HoldsWhileSourcesAndFilesAreAsBuilt)
{
    EXPECT_TRUE(holds());
    EXPECT_TRUE(holds());
}

TEST_F(StampedStage, AChangedToolOrSourceBuildsAgain)
{
    sources.write("tool", "v2");
    EXPECT_FALSE(holds());
    // Running SetUp again rewrites the stamp against the new tool text, so the stamp holds once
    // more.
    SetUp();
    EXPECT_TRUE(holds());
    fs::remove(sources.file("font.ttc"));
    EXPECT_FALSE(holds());
}

TEST_F(StampedStage, AMissingOrChangedFileBuildsAgain)
{
    fs::remove(fs::path(stage.path()) / "tif/中.gif");
    EXPECT_FALSE(holds());
    SetUp();
    // The same bytes, one longer: only the size differs from what the stamp records.
    stage.write("zd.dat", Bytes(11, 1));
    EXPECT_FALSE(holds());
}

TEST_F(StampedStage, NoStampOrABrokenOneBuildsAgain)
{
    removeStamp(stage.path());
    EXPECT_FALSE(holds());
    SetUp();
    std::string text = describeInputs(inputs);
    // A file line whose size is not a number makes the stamp broken.
    stage.write(StampFile, "zuvdata stamp 1\n" + text + "file \"zd.dat\" ten\n");
    EXPECT_FALSE(holds());
    // The inputs match, yet a stamp naming no file must not hold.
    stage.write(StampFile, "zuvdata stamp 1\n" + text);  // lists no file
    EXPECT_FALSE(holds());
}

TEST(StampInputs, NameEachFileWithItsSizeOrAsMissing)
{
    testsupport::TempDir folder;
    folder.write("a", "abc");
    const std::string text = describeInputs({folder.file("a"), folder.file("b")});
    // rfind at position 0 tests that the text begins with this line. An existing file is followed
    // by its size and a space; a missing one by "missing" at the end of its line.
    EXPECT_EQ(text.rfind("source " + folder.file("a") + " 3 ", 0), 0u) << text;
    EXPECT_NE(text.find("\nsource " + folder.file("b") + " missing\n"), std::string::npos) << text;
}

}  // namespace
