// Where the engine looks for its data: the "InstallLocation" value of the product's uninstall
// entry, else the folder of the library's own file.
#include <gtest/gtest.h>

#include <filesystem>

#include <platform/paths.h>
#include <sound_test_support.h>
#include <testsupport.h>

#include "pronounce_fixture.h"

namespace {

using namespace pronouncetest;

TEST(InstallLocation, ChoosesTheDataFolder)
{
    // A copy of the library with data beside it ("mod1"), and another installation ("loc1").
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("lib"));
    std::filesystem::copy_file(testsupport::stageDir() + "/libPronounce.so", dir.file("lib/libPronounce.so"));
    const auto library = platform::toWindowsPath(dir.file("lib/libPronounce.so"));
    writeDataFiles(dir.file("lib"), dataFiles({fixtureSound("mod1", 0.01, 1)}, {}));
    writeDataFiles(dir.file("loc"), dataFiles({fixtureSound("loc1", 0.01, 2)}, {}));
    const auto location = platform::toWindowsPath(dir.file("loc"));

    // A value that needs all 500 bytes leaves no room for its terminator; doubled backslashes
    // still lead to the installation.
    const auto padded = [&](size_t bytes) { return location + std::string(bytes - location.size(), '\\'); };
    const struct {
        const char* what;
        RegistryContents registry;
        bool fromModule;
        bool fromLocation;
    } cases[] = {
        {"no uninstall entry", {}, true, false},
        {"InstallLocation", {.installLocation = location}, false, true},
        {"InstallLocation ending in a backslash", {.installLocation = location + "\\"}, false, true},
        {"empty InstallLocation: the root of the current drive", {.installLocation = ""}, false, false},
        {"InstallLocation of 499 bytes", {.installLocation = padded(499)}, false, true},
        {"InstallLocation of 500 bytes", {.installLocation = padded(500)}, true, false},
        {"the InstallProductCode setting names the entry",
         {.installLocation = location, .productCode = "{00000000-1111-2222-3333-444444444444}",
          .installProductCodeSetting = "{00000000-1111-2222-3333-444444444444}"},
         false, true},
        {"the InstallProductCode setting names another product",
         {.installLocation = location, .installProductCodeSetting = "{00000000-1111-2222-3333-444444444444}"},
         true, false},
    };
    for (const auto& c : cases) {
        const auto registry = dir.file("registry.reg");
        writeRegistry(registry, c.registry);
        const auto result = testsupport::runInChild([&] {
            soundtest::ChildChecks checks;
            auto* engine = loadEngine(registry, library);
            if (!engine) return 99;
            checks.expect(probe(engine, "mod1") == int32_t{c.fromModule}, "the library's folder is used or not");
            checks.expect(probe(engine, "loc1") == int32_t{c.fromLocation}, "the installation is used or not");
            return checks.exitCode();
        });
        EXPECT_EQ(result.exitCode, 0) << c.what << "\n" << result.output;
    }
}

}  // namespace
