// Decisions taken before the application object exists: the Qt platform, capture, the web
// engine's flags and notices, the runtime folder; and the single instance when copies start at
// the same moment.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <testsupport.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <glib.h>

#include "startup/environment.h"
#include "startup/runtime_dir.h"
#include "startup/single_instance.h"

using namespace startup;

namespace {

struct PlatformCase {
    const char* chosen;
    bool xDisplay;
    std::optional<std::string> platform;
    bool capture;
};

TEST(StartupPlan, RunsOnTheXServerUnlessTheUserChoseAPlatform)
{
    const PlatformCase cases[] = {
        {"", true, "xcb", true},             // a Wayland session with XWayland, or plain X11
        {"wayland", true, std::nullopt, true},
        {"offscreen", true, std::nullopt, true},
        {"", false, std::nullopt, false},    // Wayland alone: what Qt has, no capture
        {"wayland", false, std::nullopt, false},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(std::string("chosen \"") + c.chosen + "\", X display " + (c.xDisplay ? "yes" : "no"));
        Environment environment;
        environment.qtPlatform = c.chosen;
        environment.xDisplayReachable = c.xDisplay;
        const Plan plan = planStartup(environment);
        EXPECT_EQ(plan.qtPlatform, c.platform);
        EXPECT_EQ(plan.captureAvailable, c.capture);
        const std::vector<std::string> notices =
            c.capture ? std::vector<std::string>{} : std::vector<std::string>{NoCaptureNotice};
        EXPECT_EQ(plan.notices, notices);
    }
}

struct SandboxCase {
    bool root;
    bool sandboxDisabled;
    std::optional<std::string> userFlags;
    std::optional<std::string> flags;  // what the plan sets
    bool notice;
};

TEST(StartupPlan, KeepsTheUsersEngineFlagsStartsNoUnsandboxedZygoteAndSwitchesTheSandboxOffOnlyForRoot)
{
    const SandboxCase cases[] = {
        {false, false, std::nullopt, "--no-unsandboxed-zygote", false},
        {true, false, std::nullopt, "--no-unsandboxed-zygote --no-sandbox", true},
        {true, true, std::nullopt, "--no-unsandboxed-zygote", false},  // the scripts' variable
        {true, false, "--no-sandbox", "--no-sandbox --no-unsandboxed-zygote", false},
        {true, false, "--no-sandboxing-please", "--no-sandboxing-please --no-unsandboxed-zygote --no-sandbox", true},
        {false, false, "--enable-logging", "--enable-logging --no-unsandboxed-zygote", false},
        {false, false, "--no-unsandboxed-zygote --enable-logging", std::nullopt, false},  // as the user gave them
        {true, false, "", "--no-unsandboxed-zygote --no-sandbox", true},
    };
    for (const SandboxCase& c : cases) {
        SCOPED_TRACE(std::string("root ") + (c.root ? "yes" : "no") + ", flags " + c.userFlags.value_or("(unset)"));
        Environment environment;
        environment.xDisplayReachable = true;
        environment.root = c.root;
        environment.sandboxDisabled = c.sandboxDisabled;
        environment.chromiumFlags = c.userFlags;
        const Plan plan = planStartup(environment);
        EXPECT_EQ(plan.chromiumFlags, c.flags);
        const std::vector<std::string> notices = c.notice ? std::vector<std::string>{RootNotice} : std::vector<std::string>{};
        EXPECT_EQ(plan.notices, notices);
    }
}

TEST(StartupPlan, DrawsWithoutOpenGLUnlessTheUserChoseOtherwise)
{
    Environment environment;
    Plan plan = planStartup(environment);
    EXPECT_EQ(plan.xcbGlIntegration, "none");
    EXPECT_EQ(plan.quickBackend, "software");
    environment.xcbGlIntegrationSet = true;
    environment.quickBackendSet = true;
    plan = planStartup(environment);
    EXPECT_EQ(plan.xcbGlIntegration, std::nullopt);
    EXPECT_EQ(plan.quickBackend, std::nullopt);
}

TEST(StartupPlan, MakesARuntimeFolderOnlyWhenTheSessionHasNone)
{
    Environment environment;
    EXPECT_TRUE(planStartup(environment).privateRuntimeDir);
    environment.runtimeDirSet = true;
    EXPECT_FALSE(planStartup(environment).privateRuntimeDir);
}

// The accessibility library's connections sit on GLib's default main context until capture moves
// them to its own thread: the program's user-interface thread never runs that context, so that it
// is never inside one of them during the move.
TEST(StartupPlan, TheUserInterfaceThreadLeavesGLibsDefaultContextAlone)
{
    auto child = testsupport::runInChild([] {
        applyPlan(planStartup(readEnvironment()));
        static int argc = 1;
        static char name[] = "zuvdex-test";
        static char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        bool ran = false;
        GSource* source = g_idle_source_new();
        g_source_set_callback(
            source, +[](gpointer ran) -> gboolean {
                *static_cast<bool*>(ran) = true;
                return G_SOURCE_REMOVE;
            },
            &ran, nullptr);
        g_source_attach(source, g_main_context_default());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(ran);
        g_source_destroy(source);
        g_source_unref(source);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

TEST(PrivateRuntimeDir, IsThisUsersAndClosedToOthers)
{
    testsupport::TempDir root;
    const std::string expected = root.path() + "/zuv-" + std::to_string(::getuid());
    EXPECT_EQ(makePrivateRuntimeDir(root.path()), expected);

    ::chmod(expected.c_str(), 0755);  // opened by someone: closed again
    EXPECT_EQ(makePrivateRuntimeDir(root.path()), expected);
    struct stat info {};
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link or a file in its place is not taken for it.
    testsupport::TempDir other;
    std::filesystem::remove(expected);
    std::filesystem::create_directory_symlink(other.path(), expected);
    EXPECT_EQ(makePrivateRuntimeDir(root.path()), std::nullopt);
    std::filesystem::remove(expected);
    std::ofstream(expected) << "x";
    EXPECT_EQ(makePrivateRuntimeDir(root.path()), std::nullopt);
}

// Copies started at the same moment: exactly one runs, every other one counts as already
// running, and the one that runs holds the name while it lives.
TEST(SingleInstance, CopiesStartedTogetherLetExactlyOneRun)
{
    constexpr int Rounds = 60;
    constexpr int Copies = 6;
    for (int round = 0; round < Rounds; ++round) {
        const std::string name = "race-" + std::to_string(::getpid()) + "-" + std::to_string(round);
        int start[2], verdicts[2], release[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(verdicts), 0);
        ASSERT_EQ(::pipe(release), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < Copies; ++i) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(start[1]);
                ::close(release[1]);
                char byte;
                (void)::read(start[0], &byte, 1);  // all go when the parent closes its end
                InstanceClaim claim = claimSingleInstance(name);
                const char verdict = claim.mutex ? 'F' : claim.alreadyRunning ? 'R' : '?';
                (void)::write(verdicts[1], &verdict, 1);
                (void)::read(release[0], &byte, 1);  // the winner holds the name until then
                ::_exit(0);
            }
            children.push_back(pid);
        }
        ::close(start[0]);
        ::close(verdicts[1]);
        ::close(release[0]);
        ::close(start[1]);
        std::string seen;
        char verdict;
        while (seen.size() < Copies && ::read(verdicts[0], &verdict, 1) == 1) seen += verdict;
        ::close(release[1]);
        ::close(verdicts[0]);
        for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
        ASSERT_EQ(std::count(seen.begin(), seen.end(), 'F'), 1) << "round " << round << ": " << seen;
        ASSERT_EQ(std::count(seen.begin(), seen.end(), 'R'), Copies - 1) << "round " << round << ": " << seen;
    }
}

TEST(SingleInstance, TheFirstCopyHoldsTheNameUntilItLetsGo)
{
    const std::string name = "held-" + std::to_string(::getpid());
    {
        InstanceClaim first = claimSingleInstance(name);
        ASSERT_TRUE(first.mutex);
        EXPECT_FALSE(first.alreadyRunning);
        InstanceClaim second = claimSingleInstance(name);
        EXPECT_FALSE(second.mutex);
        EXPECT_TRUE(second.alreadyRunning);
    }
    EXPECT_TRUE(claimSingleInstance(name).mutex);
}

}  // namespace
