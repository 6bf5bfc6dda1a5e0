/*
 * Tests loadLibrary and its companions, which load host shared objects under Windows-style module
 * names. A module whose DllMain refuses is unloaded, and the refusal is not remembered. Different
 * spellings of one module give one handle and one attach, and only a module's own entry runs.
 * Names not beside the program fall back to the system loader, and failures name what went wrong.
 * The test modules report through environment variables and exports such as AttachCount.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <platform/loader.h>
#include <platform/paths.h>
#include <testsupport.h>

#include "forked.h"

using namespace platform;

namespace {

// The test modules are built beside this program.
std::string besideProgram(const std::string& file) { return programHostDir() + "/" + file; }

TEST(Loader, AModuleThatRefusesIsUnloadedAndTheLoadFails)
{
    // The module's DllMain sets this variable, so clearing it first makes its presence prove that
    // this load asked.
    unsetenv("ZUVTEST_REFUSES_ASKED");
    std::string error;
    EXPECT_EQ(loadLibrary("zuvtest_refuses.dll", &error), nullptr);
    EXPECT_NE(error.find("zuvtest_refuses.dll"), std::string::npos) << error;
    EXPECT_NE(error.find("refused to load"), std::string::npos) << error;
    EXPECT_NE(std::getenv("ZUVTEST_REFUSES_ASKED"), nullptr);  // its DllMain was asked
    // RTLD_NOLOAD returns null when the object is not resident, showing the refused module was
    // unloaded.
    EXPECT_EQ(dlopen(besideProgram("libzuvtest_refuses.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    // Asked again, it is asked again: a refusal is not remembered.
    unsetenv("ZUVTEST_REFUSES_ASKED");
    EXPECT_EQ(loadLibrary("zuvtest_refuses.dll"), nullptr);
    EXPECT_NE(std::getenv("ZUVTEST_REFUSES_ASKED"), nullptr);
}

TEST(Loader, AModuleAttachesOnceHoweverItIsNamed)
{
    std::string error;
    ModuleHandle module = loadLibrary("zuvtest_attaches.dll", &error);
    ASSERT_NE(module, nullptr) << error;
    const std::string windowsPath = toWindowsPath(besideProgram("libzuvtest_attaches.so"));
    // An upper-case extension, no extension and the full Windows path all reach the same handle.
    for (const std::string name : {"zuvtest_attaches.DLL", "zuvtest_attaches", windowsPath.c_str()})
        EXPECT_EQ(loadLibrary(name, &error), module) << name << ": " << error;

    auto attachCount = reinterpret_cast<int32_t (*)()>(getProcAddress(module, "AttachCount"));
    auto attachedAs = reinterpret_cast<void* (*)()>(getProcAddress(module, "AttachedAs"));
    ASSERT_TRUE(attachCount && attachedAs);
    // Four loads give one attach, and the entry was given the same handle that loadLibrary
    // returns.
    EXPECT_EQ(attachCount(), 1);
    EXPECT_EQ(attachedAs(), module);
    EXPECT_EQ(getProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(moduleFileName(module), windowsPath);
    // A null handle names the program itself.
    EXPECT_EQ(moduleFileName(nullptr), programFileName());
}

TEST(Loader, OnlyTheModulesOwnEntryRuns)
{
    unsetenv("ZUVTEST_BASE_ASKED");
    std::string error;
    ModuleHandle module = loadLibrary("zuvtest_plain.dll", &error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(std::getenv("ZUVTEST_BASE_ASKED"), nullptr);  // its dependency's DllMain did not run
    // Neither DllMain nor BaseAnswer can be found through this module's handle.
    EXPECT_EQ(getProcAddress(module, "DllMain"), nullptr);
    EXPECT_EQ(getProcAddress(module, "BaseAnswer"), nullptr);
    auto answer = reinterpret_cast<int32_t (*)()>(getProcAddress(module, "PlainAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 8);
}

TEST(Loader, TheSystemLoaderFindsWhatIsNotBesideTheProgram)
{
    // The stage is on the test's library path; the platform library itself lives there.
    std::string error;
    ModuleHandle module = loadLibrary("zuvplatform.dll", &error);
    ASSERT_NE(module, nullptr) << error;
    // The path found by the system loader comes back in Windows form.
    EXPECT_EQ(moduleFileName(module), toWindowsPath(testsupport::stageDir() + "/libzuvplatform.so"));
}

TEST(Loader, AMissingModuleFailsClearly)
{
    // With C: unmapped, a C: path cannot be resolved, and the error names the variable to set.
    platformtest::ScopedEnv unmapped("ZUV_DRIVE_C", std::nullopt);
    const struct {
        std::string name;
        std::string mention;
    } cases[] = {
        {"zuvtest_missing.dll", "zuvtest_missing.dll"},
        {"C:\\nowhere\\zuvtest_missing.dll", "ZUV_DRIVE_C"},
        {"", "without a name"},
    };
    for (const auto& item : cases) {
        std::string error;
        EXPECT_EQ(loadLibrary(item.name, &error), nullptr) << item.name;
        EXPECT_NE(error.find(item.mention), std::string::npos) << error;
    }
}

}  // namespace
