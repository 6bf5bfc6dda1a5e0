// regsvr registers the staged pronunciation library into a registry store and removes it again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <platform/paths.h>
#include <platform/registry.h>
#include <testsupport.h>

namespace {

using namespace platform;

// The class key whose default value the test compares with the library's Windows-form path after
// registering, and expects gone after unregistering.
const std::string ClassServerKey = "CLSID\\{E4519225-71D2-42D7-8892-DD096C0F8D83}\\InprocServer32";

// Each fixture has its own temporary folder and registry store, so tests never share registry
// state.
struct Regsvr {
    testsupport::TempDir dir;
    std::string store = dir.file("registry.reg");

    testsupport::ChildResult run(std::initializer_list<std::string> args)
    {
        // REGSVR_PATH is argv[0]; execv does not search PATH, so it must be a full path.
        // ZUV_REGISTRY is set inside the child, so only the tool sees this store; the return of
        // 127 is reached only when execv fails.
        std::vector<std::string> words = {REGSVR_PATH};
        words.insert(words.end(), args);
        return testsupport::runInChild([&] {
            setenv("ZUV_REGISTRY", store.c_str(), 1);
            std::vector<char*> argv;
            for (auto& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            return 127;
        });
    }
    std::optional<std::string> classServer()
    {
        // The query runs in the test process itself, so ZUV_REGISTRY is set only around it and
        // unset afterwards.
        setenv("ZUV_REGISTRY", store.c_str(), 1);
        auto path = registry::queryString(Hive::ClassesRoot, ClassServerKey, "", 4096);
        unsetenv("ZUV_REGISTRY");
        return path;
    }
};

TEST(Regsvr, RegistersAndUnregistersTheStagedLibrary)
{
    Regsvr regsvr;
    const std::string library = testsupport::stageDir() + "/libPronounce.so";
    auto registered = regsvr.run({library});
    EXPECT_EQ(registered.exitCode, 0) << registered.output;
    EXPECT_EQ(regsvr.classServer(), toWindowsPath(library));

    auto removed = regsvr.run({"/u", library});
    EXPECT_EQ(removed.exitCode, 0) << removed.output;
    EXPECT_EQ(regsvr.classServer(), std::nullopt);
}

TEST(Regsvr, SaysWhyItCannotRegister)
{
    Regsvr regsvr;
    auto missing = regsvr.run({regsvr.dir.file("libNothing.so")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot load"), std::string::npos) << missing.output;

    auto noServer = regsvr.run({testsupport::stageDir() + "/libzuvplatform.so"});
    EXPECT_EQ(noServer.exitCode, 1);
    EXPECT_NE(noServer.output.find("has no DllRegisterServer"), std::string::npos) << noServer.output;

    // A store that is not a registry file makes DllRegisterServer fail; the message must show the
    // converted library path, which starts with "Z:", and the HRESULT in hex.
    regsvr.dir.write("registry.reg", "not a registry file\n");
    auto badStore = regsvr.run({testsupport::stageDir() + "/libPronounce.so"});
    EXPECT_EQ(badStore.exitCode, 1);
    EXPECT_NE(badStore.output.find("DllRegisterServer in Z:"), std::string::npos) << badStore.output;
    EXPECT_NE(badStore.output.find("failed: 0x80040151"), std::string::npos) << badStore.output;

    // No arguments, and three arguments whose first is not /u or -u, both fail the argument count
    // check and give usage's code 2.
    EXPECT_EQ(regsvr.run({}).exitCode, 2);
    EXPECT_EQ(regsvr.run({"/x", "a", "b"}).exitCode, 2);
}

}  // namespace
