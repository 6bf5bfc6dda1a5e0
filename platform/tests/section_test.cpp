/*
 * Tests NamedSection, named shared memory. createOrOpen makes a zero-filled section of the given
 * size, or opens the existing one at its own size, and reports which happened; openExisting only
 * opens, and mapView maps it read-only or read-write. The section lives while any holder lives,
 * whether its creator closes it or simply stops, and the name goes with the last holder. Names are
 * percent-encoded into a file under /dev/shm whose name includes the user id and namespace.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <platform/section.h>

#include "forked.h"

using platform::MappedView;
using platform::NamedSection;
using platformtest::Forked;
using platformtest::ScopedEnv;

namespace {

// Every test gets names of its own.
class Section : public ::testing::Test {
protected:
    // A unique ZUV_NAMESPACE per test keeps its section names apart from those of other tests and
    // runs.
    ScopedEnv space{"ZUV_NAMESPACE", platformtest::uniqueName("section")};
};

bool allZero(const MappedView& view)
{
    // True only when every byte of the view is 0.
    return std::all_of(view.data(), view.data() + view.size(), [](uint8_t b) { return b == 0; });
}

// The creator ends either by closing the section or by simply stopping (as a crash would).
class SectionLifetime : public Section, public ::testing::WithParamInterface<bool> {};

TEST_P(SectionLifetime, LivesWhileItsCreatorLivesAndIsFreshAfterwards)
{
    const bool creatorCloses = GetParam();
    // The child must find the section new and zero-filled, writes 10 bytes into it, then signals
    // the parent and waits; return codes 1 and 2 tell which step failed.
    Forked creator([&](Forked& self) {
        bool existed = true;
        auto section = NamedSection::createOrOpen("VAT04SELFGBK", 4096, &existed);
        if (!section || existed) return 1;
        auto view = section->mapView(MappedView::Mode::ReadWrite);
        if (!view || !allZero(*view)) return 2;
        std::memcpy(view->data(), "user words", 10);
        self.tell();
        self.await();
        if (!creatorCloses) _exit(0);  // no destructor runs
        section.reset();
        return 0;
    });
    // While the creator waits, the parent opens the section, sees its 4096 bytes and the text
    // written into them, and a createOrOpen asking for 100 bytes reports that the section existed
    // and keeps its own size.
    ASSERT_TRUE(creator.await());
    {
        std::string error;
        auto opened = NamedSection::openExisting("VAT04SELFGBK", &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(opened->size(), 4096u);
        auto view = opened->mapView(MappedView::Mode::ReadOnly);
        ASSERT_TRUE(view);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(view->data()), 10), "user words");

        bool existed = false;
        auto again = NamedSection::createOrOpen("VAT04SELFGBK", 100, &existed);
        ASSERT_TRUE(again);
        EXPECT_TRUE(existed);
        EXPECT_EQ(again->size(), 4096u);  // its own size, not the asked one
    }
    // The parent's holders closed at the brace above; once the creator ends as well, the name is
    // gone, openExisting fails with the name in quotes, and createOrOpen makes a fresh 64-byte
    // section filled with zeros.
    creator.tell();
    ASSERT_EQ(creator.wait(), 0);

    std::string error;
    EXPECT_FALSE(NamedSection::openExisting("VAT04SELFGBK", &error));
    EXPECT_NE(error.find("\"VAT04SELFGBK\""), std::string::npos) << error;
    bool existed = true;
    auto fresh = NamedSection::createOrOpen("VAT04SELFGBK", 64, &existed);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(existed);
    EXPECT_EQ(fresh->size(), 64u);
    auto view = fresh->mapView(MappedView::Mode::ReadOnly);
    ASSERT_TRUE(view);
    EXPECT_TRUE(allZero(*view));
}

// Names each instance byClosing for true and byStopping for false.
INSTANTIATE_TEST_SUITE_P(CreatorEnds, SectionLifetime, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "byClosing" : "byStopping"; });

TEST_F(Section, HoldersInOneProcessShareTheMemory)
{
    bool existed = true;
    auto first = NamedSection::createOrOpen("SIMALL", 16, &existed);
    ASSERT_TRUE(first);
    EXPECT_FALSE(existed);
    // A second createOrOpen in the same process finds the first section, so byte 15 written
    // through one view can be read through the other.
    auto second = NamedSection::createOrOpen("SIMALL", 16, &existed);
    ASSERT_TRUE(second);
    EXPECT_TRUE(existed);

    auto writer = first->mapView(MappedView::Mode::ReadWrite);
    auto reader = second->mapView(MappedView::Mode::ReadOnly);
    ASSERT_TRUE(writer && reader);
    writer->data()[15] = 0x5A;
    EXPECT_EQ(reader->data()[15], 0x5A);
}

TEST_F(Section, NamesAreEncodedAndTheLastHolderRemovesTheName)
{
    // The expected file is "/dev/shm/zuv-<uid>-<namespace>-" followed by the name with '/', the
    // space, each non-ASCII byte and '%' itself written as %XX.
    const std::string host = std::string("/dev/shm/zuv-") + std::to_string(getuid()) + "-" +
                             std::getenv("ZUV_NAMESPACE") + "-a%2Fb%20%E6%B1%89%25";
    {
        auto section = NamedSection::createOrOpen("a/b 汉%", 8);
        ASSERT_TRUE(section);
        EXPECT_TRUE(std::filesystem::exists(host)) << host;
        // Because '%' is itself encoded, the spelt-out name maps to a different file, so the two
        // sections are separate and a write through a does not show through b.
        auto plain = NamedSection::createOrOpen("a%2Fb%20%E6%B1%89%25", 8);  // its encoding, spelt out
        ASSERT_TRUE(plain);
        auto a = section->mapView(MappedView::Mode::ReadWrite);
        auto b = plain->mapView(MappedView::Mode::ReadOnly);
        ASSERT_TRUE(a && b);
        a->data()[0] = 1;
        EXPECT_EQ(b->data()[0], 0);
    }
    // Once both sections are closed at the brace, their last holder is gone and the file is
    // removed.
    EXPECT_FALSE(std::filesystem::exists(host));
}

TEST_F(Section, ASectionOfNoBytesIsRefused)
{
    std::string error;
    // A size of 0 is refused with an error that mentions "size 0", and no section is left under
    // that name.
    EXPECT_FALSE(NamedSection::createOrOpen("EMPTY", 0, nullptr, &error));
    EXPECT_NE(error.find("size 0"), std::string::npos) << error;
    EXPECT_FALSE(NamedSection::openExisting("EMPTY"));
}

}  // namespace
