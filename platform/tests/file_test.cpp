/*
 * Tests the File and MappedView wrappers over host files. Files are opened by host paths, or by
 * Windows paths whose C: drive ZUV_DRIVE_C maps to a temporary directory. The tests cover reads,
 * failed opens with their error codes and messages, and views of a whole file in both modes. They
 * also check that a moved view still writes to the file and that two views of one file share
 * pages.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <platform/file.h>
#include <platform/mapping.h>
#include <platform/paths.h>
#include <testsupport.h>

#include "forked.h"

using platform::File;
using platform::FileAccess;
using platform::MappedView;

namespace {

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(File, OpensByWindowsPathAndReads)
{
    testsupport::TempDir drive;
    drive.write("dict/zd.dat", "0123456789");
    // Maps C: to the temporary directory until the test ends, so C:\dict\zd.dat resolves to its
    // dict/zd.dat.
    platformtest::ScopedEnv mapC("ZUV_DRIVE_C", drive.path());

    std::string error;
    auto file = File::open("C:\\dict\\zd.dat", FileAccess::Read, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->writable());
    EXPECT_EQ(file->hostPath(), drive.file("dict/zd.dat"));
    EXPECT_EQ(file->size(), 10u);
    EXPECT_EQ(file->readAll(), bytesOf("0123456789"));

    // Of 8 bytes asked at offset 7, only 10 - 7 = 3 exist.
    char buffer[8] = {};
    EXPECT_EQ(file->readAt(7, buffer, 8), 3);  // short at the end
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file->readAt(2, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "2345");
    // Past the end a read returns 0 rather than failing.
    EXPECT_EQ(file->readAt(50, buffer, 4), 0);
}

TEST(File, FailuresNameThePathAndKeepTheSystemCode)
{
    testsupport::TempDir dir;
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {dir.file("missing.dat"), ENOENT},
        {dir.path(), EISDIR},
    };
    // Both access modes must fail alike: a missing file gives ENOENT and a directory EISDIR.
    for (auto access : {FileAccess::Read, FileAccess::ReadWrite}) {
        for (const auto& item : cases) {
            std::string error;
            EXPECT_FALSE(File::openHost(item.path, access, &error));
            // lastErrorCode keeps the system's errno, and the message names both the path and
            // strerror's text.
            EXPECT_EQ(platform::lastErrorCode(), item.code) << item.path;
            EXPECT_NE(error.find(item.path), std::string::npos) << error;
            EXPECT_NE(error.find(std::strerror(item.code)), std::string::npos) << error;
        }
    }
    // Opening never creates a file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.dat")));
}

TEST(MappedView, ReadOnlyAndReadWriteViewsOfAWholeFile)
{
    testsupport::TempDir dir;
    dir.write("engHZ.idx", "abcdef");
    auto readOnly = File::openHost(dir.file("engHZ.idx"), FileAccess::Read);
    ASSERT_TRUE(readOnly);
    auto view = MappedView::ofFile(*readOnly, MappedView::Mode::ReadOnly);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->size(), 6u);
    EXPECT_EQ(std::memcmp(view->data(), "abcdef", 6), 0);

    std::string error;
    // A view cannot be writable through a File opened for reading only.
    EXPECT_FALSE(MappedView::ofFile(*readOnly, MappedView::Mode::ReadWrite, &error));
    EXPECT_NE(error.find("reading only"), std::string::npos) << error;

    auto readWrite = File::openHost(dir.file("engHZ.idx"), FileAccess::ReadWrite);
    ASSERT_TRUE(readWrite);
    auto writable = MappedView::ofFile(*readWrite, MappedView::Mode::ReadWrite);
    ASSERT_TRUE(writable);
    writable->data()[0] = 'X';
    // The moved-to view keeps the mapping, and writes through it still reach the file.
    MappedView moved = std::move(*writable);
    moved.data()[5] = 'Y';
    // The file read back holds both writes with no explicit flush.
    EXPECT_EQ(testsupport::readFile(dir.file("engHZ.idx")), bytesOf("XbcdeY"));
    EXPECT_EQ(view->data()[0], 'X');  // the same pages
}

TEST(MappedView, AnEmptyFileCannotBeMapped)
{
    testsupport::TempDir dir;
    dir.write("empty.dat", "");
    auto file = File::openHost(dir.file("empty.dat"), FileAccess::ReadWrite);
    ASSERT_TRUE(file);
    for (auto mode : {MappedView::Mode::ReadOnly, MappedView::Mode::ReadWrite}) {
        std::string error;
        // An empty file is refused in either mode, with the path and the word "empty" in the
        // message.
        EXPECT_FALSE(MappedView::ofFile(*file, mode, &error));
        EXPECT_NE(error.find(dir.file("empty.dat")), std::string::npos) << error;
        EXPECT_NE(error.find("empty"), std::string::npos) << error;
    }
}

}  // namespace
