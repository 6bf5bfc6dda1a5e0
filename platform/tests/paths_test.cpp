/*
 * Tests conversion between Windows-form and host paths. A drive letter maps to the folder in
 * ZUV_DRIVE_<letter>, otherwise to drive_<letter> beside the program, and Z: maps to the host
 * root. Backslashes become slashes, and relative paths stay relative with "." and ".." kept as
 * written. Paths that cannot be formed fail with an error that names the cause: empty, network,
 * containing NUL, or an unmapped or missing drive. toWindowsPath goes the other way: it makes a
 * relative path absolute against the current folder and puts it under Z:.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <platform/paths.h>
#include <testsupport.h>

#include "forked.h"

using platformtest::ScopedEnv;

namespace {

std::string cwd() { return std::filesystem::current_path().string(); }

TEST(Paths, WindowsFormPathsBecomeHostPaths)
{
    testsupport::TempDir driveC;
    ScopedEnv mapC("ZUV_DRIVE_C", driveC.path());
    const std::string c = driveC.path();
    // "C:" maps to the drive folder itself and "C:\" to that folder with a trailing slash; a path
    // that starts with a backslash but has no letter becomes a path from the host root, and a
    // letter is matched in either case.
    const struct {
        const char* windows;
        std::string host;
    } cases[] = {
        {"C:\\data\\py.idx", c + "/data/py.idx"},
        {"c:/data/py.idx", c + "/data/py.idx"},
        {"C:", c},
        {"C:\\", c + "/"},
        {"Z:\\usr\\share\\x.txt", "/usr/share/x.txt"},
        {"z:", "/"},
        {"Z:\\", "/"},
        {"\\data\\mp3\\a.mp3", "/data/mp3/a.mp3"},
        {"data\\py.idx", "data/py.idx"},
        {"init.dat", "init.dat"},
        {"..\\up\\.\\x", "../up/./x"},
    };
    for (const auto& item : cases) {
        std::string error;
        auto host = platform::toHostPath(item.windows, &error);
        ASSERT_TRUE(host) << item.windows << ": " << error;
        EXPECT_EQ(*host, item.host) << item.windows;
    }
}

TEST(Paths, AnUnmappedLetterUsesTheFolderBesideTheProgram)
{
    const std::string folder = platform::programHostDir() + "/drive_d";
    // The drive_d folder is made before the call and removed after it, because an unmapped letter
    // whose side folder is missing fails, as the Q: case in the next test shows.
    ScopedEnv unmapped("ZUV_DRIVE_D", std::nullopt);
    std::filesystem::create_directory(folder);
    auto host = platform::toHostPath("d:\\sub\\f.txt");
    std::filesystem::remove(folder);
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, folder + "/sub/f.txt");
}

TEST(Paths, PathsThatCannotBeFormedFailClearly)
{
    // Q: has neither a variable nor a side folder, so its error must name the path, the drive, the
    // variable and the side folder it looked for; R: is mapped to a folder that does not exist, so
    // its error must name that folder and the variable.
    ScopedEnv unmappedQ("ZUV_DRIVE_Q", std::nullopt);
    ScopedEnv missingR("ZUV_DRIVE_R", "/nonexistent/zuv-drive-r");
    const struct {
        std::string windows;
        std::vector<std::string> mentions;
    } cases[] = {
        {"", {"empty"}},
        {"\\\\server\\share\\f.txt", {"network", "\\\\server\\share\\f.txt"}},
        {"//server/share", {"network"}},
        {std::string("a\0b", 3), {"NUL"}},
        {"Q:\\data\\x", {"Q:\\data\\x", "drive Q:", "ZUV_DRIVE_Q", platform::programHostDir() + "/drive_q"}},
        {"R:", {"drive R:", "/nonexistent/zuv-drive-r", "ZUV_DRIVE_R"}},
    };
    for (const auto& item : cases) {
        std::string error;
        EXPECT_FALSE(platform::toHostPath(item.windows, &error)) << item.windows;
        for (const auto& part : item.mentions) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    std::string error;
    // '1' is not a drive letter, so driveFolder must fail and say why.
    EXPECT_FALSE(platform::driveFolder('1', &error));
    EXPECT_FALSE(error.empty());
}

TEST(Paths, HostPathsInWindowsForm)
{
    EXPECT_EQ(platform::toWindowsPath("/a/b"), "Z:\\a\\b");
    EXPECT_EQ(platform::toWindowsPath("/"), "Z:\\");
    std::string expected = "Z:" + cwd() + "/rel/x.dat";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(platform::toWindowsPath("rel/x.dat"), expected);
    // And back again.
    EXPECT_EQ(platform::toHostPath(platform::toWindowsPath("/a/b c/d")), "/a/b c/d");
}

TEST(Paths, TheProgramIsTheRunningExecutable)
{
    // The expected path is the canonical /proc/self/exe, so any symbolic links are resolved;
    // programFileName must be that same path in Windows form.
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(platform::programHostPath(), exe.string());
    EXPECT_EQ(platform::programHostDir(), exe.parent_path().string());
    EXPECT_EQ(platform::programFileName(), platform::toWindowsPath(exe.string()));
}

}  // namespace
