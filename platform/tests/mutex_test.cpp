/*
 * Tests NamedMutex, a lock named across processes. create fails while another process holds the
 * name, and exists reports whether anyone holds it. The name is freed when the holding process
 * ends, or when the last object owning it is destroyed, including after a move. The fixture gives
 * each test its own runtime folder and namespace so that names never meet those of other tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <platform/mutex.h>
#include <testsupport.h>

#include "forked.h"

using platform::NamedMutex;
using platformtest::Forked;
using platformtest::ScopedEnv;

namespace {

class Mutex : public ::testing::Test {
protected:
    testsupport::TempDir runtime;
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.path()};
    ScopedEnv space{"ZUV_NAMESPACE", platformtest::uniqueName("mutex")};
};

TEST_F(Mutex, HeldByAnotherProcessUntilItEnds)
{
    EXPECT_FALSE(NamedMutex::exists("zuvdex"));
    Forked holder([](Forked& self) {
        auto mutex = NamedMutex::create("zuvdex");
        if (!mutex) return 1;
        self.tell();
        self.await();
        // _exit runs no destructors, so only the end of the process can free the lock; the exists
        // check after wait() shows that the freeing does not depend on the destructor.
        _exit(0);  // the process ends holding it
    });
    ASSERT_TRUE(holder.await());
    EXPECT_TRUE(NamedMutex::exists("zuvdex"));
    std::string error;
    // The failure message must name the mutex in quotes.
    EXPECT_FALSE(NamedMutex::create("zuvdex", &error));
    EXPECT_NE(error.find("\"zuvdex\""), std::string::npos) << error;

    holder.tell();
    ASSERT_EQ(holder.wait(), 0);
    EXPECT_FALSE(NamedMutex::exists("zuvdex"));
    {
        auto mine = NamedMutex::create("zuvdex", &error);
        ASSERT_TRUE(mine) << error;
        EXPECT_TRUE(NamedMutex::exists("zuvdex"));
        // Moving out of the object and then resetting the optional must not free the lock: the
        // moved-to object now owns it and frees it at the closing brace.
        NamedMutex moved = std::move(*mine);
        mine.reset();
        EXPECT_TRUE(NamedMutex::exists("zuvdex"));
    }
    EXPECT_FALSE(NamedMutex::exists("zuvdex"));
}

TEST_F(Mutex, LockFilesLiveInTheRuntimeFolderElseInAPrivateOne)
{
    // The slash of "a/../b" is percent-encoded as %2F, so the name stays one file inside the
    // folder instead of becoming a path out of it.
    const std::string file = std::string(std::getenv("ZUV_NAMESPACE")) + "-a%2F..%2Fb.lock";
    {
        auto mutex = NamedMutex::create("a/../b");
        ASSERT_TRUE(mutex);
        EXPECT_TRUE(std::filesystem::exists(runtime.file(file)));
    }
    // The private fallback "/tmp/zuv-<uid>" is used both when XDG_RUNTIME_DIR is unset and when it
    // names a regular file (the lock file made above); the fallback must be made with owner-only
    // permissions.
    for (std::optional<std::string> unusable : {std::optional<std::string>(), std::optional(runtime.file(file))}) {
        ScopedEnv dir("XDG_RUNTIME_DIR", unusable);
        const std::string fallback = "/tmp/zuv-" + std::to_string(getuid());
        auto mutex = NamedMutex::create("a/../b");
        ASSERT_TRUE(mutex);
        EXPECT_TRUE(std::filesystem::exists(fallback + "/" + file));
        EXPECT_EQ(std::filesystem::status(fallback).permissions(), std::filesystem::perms::owner_all);
        std::filesystem::remove(fallback + "/" + file);
    }
}

}  // namespace
