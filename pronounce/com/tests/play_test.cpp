// The automation object Play through the staged library: registration, creation by ProgID,
// every method through IPlay and through IDispatch with the sound reaching SDL's disk device,
// IObjectSafety and the lock count.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <latch>
#include <string>
#include <thread>

#include <platform/codepage.h>
#include <platform/com.h>
#include <platform/loader.h>
#include <platform/paths.h>
#include <platform/registry.h>
#include <platform/sound.h>
#include <sound_test_support.h>
#include <testsupport.h>

#include "pronounce_fixture.h"
#include "typelib.h"

namespace {

using namespace std::chrono_literals;
using namespace platform;
using namespace platform::com;
using namespace pronounce::com;
using namespace pronouncetest;

// The classes-root hive, which almost every registry check below reads.
constexpr Hive CR = Hive::ClassesRoot;
// These are the classes-root keys of the CLSID, LIBID and IID from typelib.h. Registration must
// create them, and unregistering must remove them again.
const std::string ClassKey = "CLSID\\{E4519225-71D2-42D7-8892-DD096C0F8D83}";
const std::string LibraryKey = "TypeLib\\{688CEE22-5A45-41C8-B886-F82C4786FC77}";
const std::string InterfaceKey = "Interface\\{732F0A87-BF24-4047-BF1D-1BB0BF29F0F8}";

// The staged library's exports plus its loaded module, whose file name is compared with the
// registered server path.
struct Server : ServerExports {
    ModuleHandle module = nullptr;
};

// In a child whose store is already chosen: the staged library and its exports.
Server loadServer()
{
    Server server;
    std::string error;
    // EXPECT rather than ASSERT, because the function returns a value; a failure is still recorded
    // and makes the child exit with 1 through Scenario::run.
    server.module = loadLibrary("Pronounce.dll", &error);
    EXPECT_NE(server.module, nullptr) << error;
    // Assigns only the base part, so the module handle set above is kept.
    static_cast<ServerExports&>(server) = serverExports(server.module);
    EXPECT_TRUE(server.complete());
    return server;
}

// Most tests need the registry entries written before createInstance can resolve a ProgID.
Server registeredServer()
{
    Server server = loadServer();
    EXPECT_EQ(server.registerServer(), S_OK);
    return server;
}

std::string stored(Hive hive, const std::string& path, const std::string& name = "")
{
    // The default value when name is empty, read up to 4096 bytes; a missing key or value becomes
    // "<missing>" so a failed comparison still prints readable text.
    return registry::queryString(hive, path, name, 4096).value_or("<missing>");
}

ComPtr<IPlay> createPlay(std::string_view progId = "Pronounce.Play")
{
    ComPtr<IPlay> play;
    // On failure the expectation records it and the returned pointer stays empty, which callers
    // check with ASSERT_TRUE.
    EXPECT_EQ(createInstance(progId, nullptr, IID_IPlay, play.out()), S_OK) << progId;
    return play;
}

// Resolves one name to its DISPID, then invokes it as a method with one positional argument.
HRESULT invokeByName(IDispatch* object, const char16_t* name, VARIANT argument)
{
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
    if (failed(hr)) return hr;
    // One argument, no named arguments.
    DISPPARAMS params{&argument, nullptr, 1, 0};
    ScopedVariant result;
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result.get(), nullptr, nullptr);
    // Play's methods return no value, so the result variant must stay VT_EMPTY.
    EXPECT_EQ(result->vt, VT_EMPTY);
    variantClear(argument);
    return hr;
}

// One scenario's folder: the registry store, the sound data of the installation, the numbered
// sound files and the disk device's file.
struct Scenario {
    // Members are initialized in declaration order, so dir exists before store and disk take file
    // names inside it.
    testsupport::TempDir dir;
    std::string store = dir.file("registry.reg");
    std::string disk = dir.file("disk.raw");

    Scenario()
    {
        // The installation location is stored in Windows form, as the library reads paths.
        writeRegistry(store, {.installLocation = toWindowsPath(dir.path())});
    }
    // Runs body in a child with this store, on the disk device.
    void run(const std::function<void()>& body)
    {
        // The body runs in a child process whose sound goes to the disk file. Setting ZUV_REGISTRY
        // first makes the library use this scenario's store. The child's failures come back only
        // through its exit code, which the parent checks with the child's output attached.
        auto result = soundtest::runWithDiskDevice(disk, [&] {
            setenv("ZUV_REGISTRY", store.c_str(), 1);
            body();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    std::vector<uint8_t> heard() const
    {
        // Empty when no sound ever opened the device.
        return std::filesystem::exists(disk) ? testsupport::readFile(disk) : std::vector<uint8_t>{};
    }
};

bool silent(const std::vector<uint8_t>& bytes)
{
    // Empty output also counts as silent.
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// Playback is asynchronous, so each call waits up to five seconds for its sound to end before the
// next one starts.
void waitForQuiet() { EXPECT_TRUE(waitForSoundEnd(5s)); }

// Checks each value written by the registry script and by the type library registration. It then
// checks that both ProgIDs create an object whose method names resolve to DISPIDs 1 to 3.
TEST(PlayServer, RegistersItsClassProgIdsAndTypeLibrary)
{
    Scenario scenario;
    scenario.run([] {
        Server server = registeredServer();
        const std::string path = moduleFileName(server.module);
        const std::string clsid = "{E4519225-71D2-42D7-8892-DD096C0F8D83}";
        const std::pair<std::string, std::string> entries[] = {
            {"Pronounce.Play.1", "Play Class"},
            {"Pronounce.Play.1\\CLSID", clsid},
            {"Pronounce.Play", "Play Class"},
            {"Pronounce.Play\\CLSID", clsid},
            {"Pronounce.Play\\CurVer", "Pronounce.Play.1"},
            {ClassKey, "Play Class"},
            {ClassKey + "\\ProgID", "Pronounce.Play.1"},
            {ClassKey + "\\VersionIndependentProgID", "Pronounce.Play"},
            {ClassKey + "\\InprocServer32", path},
            {ClassKey + "\\TypeLib", "{688CEE22-5A45-41C8-B886-F82C4786FC77}"},
            {LibraryKey + "\\1.0", "Pronounce 1.0 Type Library"},
            {LibraryKey + "\\1.0\\0\\win32", path},
            {InterfaceKey, "IPlay"},
            {InterfaceKey + "\\TypeLib", "{688CEE22-5A45-41C8-B886-F82C4786FC77}"},
        };
        for (const auto& [key, value] : entries) EXPECT_EQ(stored(CR, key), value) << key;
        EXPECT_EQ(stored(CR, ClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
        // Programmable is a key without a default value: the key exists, but its value reads as
        // missing.
        EXPECT_TRUE(registry::keyExists(CR, ClassKey + "\\Programmable"));
        EXPECT_EQ(stored(CR, ClassKey + "\\Programmable"), "<missing>");

        for (const char* progId : {"Pronounce.Play", "Pronounce.Play.1"}) {
            ComPtr<IDispatch> play;
            ASSERT_EQ(createInstance(std::string_view(progId), nullptr, IID_IDispatch, play.out()), S_OK) << progId;
            // Three spellings in different letter case; each must still resolve to its DISPID.
            const char16_t* names[] = {u"Pronounce", u"pronouncepinyin", u"PRONOUNCEYUEYU"};
            for (DISPID expected = 1; expected <= 3; ++expected) {
                DISPID id = 0;
                EXPECT_EQ(play->GetIDsOfNames(IID_NULL, &names[expected - 1], 1, 0, &id), S_OK);
                EXPECT_EQ(id, expected);
            }
        }
    });
}

// A second registration must rebuild the class key whole and rewrite the server path, but leave
// another class's entry alone. Unregistering removes this library's keys while the shared CLSID
// key stays.
TEST(PlayServer, RegisteringTwiceLeavesOneFreshClassKeyAndUnregisteringKeepsClsid)
{
    Scenario scenario;
    scenario.run([] {
        Server server = registeredServer();
        registry::setString(CR, ClassKey + "\\Stale", "", "from an older version");
        registry::setString(CR, ClassKey + "\\InprocServer32", "", "Z:\\old\\libPronounce.so");
        registry::setString(CR, "CLSID\\{00000000-1111-2222-3333-444444444444}", "", "Another Class");
        ASSERT_EQ(server.registerServer(), S_OK);
        EXPECT_FALSE(registry::keyExists(CR, ClassKey + "\\Stale"));
        EXPECT_EQ(stored(CR, ClassKey + "\\InprocServer32"), moduleFileName(server.module));
        auto store = registry::read();
        ASSERT_TRUE(store);
        // Two entries: this class and the unrelated one written above.
        EXPECT_EQ(store->subkeys(CR, "CLSID").size(), 2u);
        // Five: ProgID, VersionIndependentProgID, Programmable, InprocServer32 and TypeLib; Stale
        // is gone.
        EXPECT_EQ(store->subkeys(CR, ClassKey).size(), 5u);

        ASSERT_EQ(server.unregisterServer(), S_OK);
        for (const std::string& key : {std::string("Pronounce.Play.1"), std::string("Pronounce.Play"), ClassKey,
                                       LibraryKey, InterfaceKey})
            EXPECT_FALSE(registry::keyExists(CR, key)) << key;
        EXPECT_TRUE(registry::keyExists(CR, "CLSID"));
        EXPECT_EQ(stored(CR, "CLSID\\{00000000-1111-2222-3333-444444444444}"), "Another Class");
        void* out = nullptr;
        // With the ProgID keys gone the name no longer resolves at all, hence CO_E_CLASSSTRING.
        EXPECT_EQ(createInstance("Pronounce.Play", nullptr, IID_IPlay, &out), CO_E_CLASSSTRING);
    });
}

// The sounds of a scenario, each with samples of its own.
struct Sounds {
    // The third arguments differ, so each fixture's samples differ and soundtest::contains can
    // tell which file played.
    FixtureSound ma1 = fixtureSound("ma1", 0.02, 11);
    FixtureSound shi1 = fixtureSound("shi1", 0.02, 12);
    // A name of 255 bytes, the longest text that PronouncePinYin's 256-byte buffer holds with its
    // terminator.
    FixtureSound longName = fixtureSound(std::string(255, 'n'), 0.02, 13);
    FixtureSound numbered5 = fixtureSound("5", 0.02, 14);
    // Pronounce(-3) builds the file name "-3.wav" through std::to_string.
    FixtureSound numberedMinus3 = fixtureSound("-3", 0.02, 15);
    FixtureSound yueYu = fixtureSound("yueyu", 0.02, 16);
    // Same name as yueYu but other samples; it goes where PronounceYueYu must not look.
    FixtureSound yueYuElsewhere = fixtureSound("yueyu", 0.02, 17);
};

// A file of the host program's data\mp3 folder, removed when the test ends.
struct HostMp3File {
    std::string name;
    // Uses name, so name must be declared above it, because members initialize in declaration
    // order.
    std::string path = programHostDir() + "/data/mp3/" + name + ".wav";
    // The process id in the name keeps runs in parallel from sharing one file in the host folder.
    explicit HostMp3File(const FixtureSound& sound, std::string_view stem = "play-test-")
        : name(std::string(stem) + std::to_string(getpid()))
    {
        testsupport::writeFile(path, sound.named().image);
    }
    ~HostMp3File() { std::filesystem::remove(path); }
};

TEST(PlayObject, EveryMethodPlaysThroughTheInterfaceAndThroughIDispatch)
{
    Scenario scenario;
    Sounds sounds;
    // Engine data in the installation folder, holding ma1, shi1 and the 255-byte name.
    writeDataFiles(scenario.dir.path(), dataFiles({sounds.ma1, sounds.shi1, sounds.longName}, {}));
    const std::string numbered = scenario.dir.file("numbered");
    testsupport::writeFile(numbered + "/5.wav", sounds.numbered5.named().image);
    testsupport::writeFile(numbered + "/-3.wav", sounds.numberedMinus3.named().image);
    // Placed in the host program's data\mp3 folder, which is where PronounceYueYu builds its path.
    HostMp3File hostFile(sounds.yueYu);
    // The same name in the installation's and in the library's folder is not the one played.
    testsupport::writeFile(scenario.dir.file("data/mp3/" + hostFile.name + ".wav"), sounds.yueYuElsewhere.named().image);
    const std::u16string yueYuName = utf8ToUtf16(hostFile.name);

    scenario.run([&] {
        registeredServer();
        // Points NumberedSoundFolder at the folder holding 5.wav and -3.wav, in Windows form.
        registry::setString(Hive::LocalMachine, "SOFTWARE\\Zuvdex", "NumberedSoundFolder", toWindowsPath(numbered));
        ComPtr<IPlay> play = createPlay();
        ASSERT_TRUE(play);
        Bstr ma1(u"ma1");
        EXPECT_EQ(play->PronouncePinYin(ma1.get()), S_OK);
        waitForQuiet();
        EXPECT_EQ(play->Pronounce(5), S_OK);
        waitForQuiet();
        Bstr yueYu(yueYuName);
        EXPECT_EQ(play->PronounceYueYu(yueYu.get()), S_OK);
        waitForQuiet();

        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(play->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
        // PronouncePinYin drops a trailing 0 and passes "shi" on; the check below expects the shi1
        // sound.
        EXPECT_EQ(invokeByName(dispatch.get(), u"PronouncePinYin", makeBstr(sysAllocString(u"shi0"))), S_OK);
        waitForQuiet();
        // A text for the VT_I4 parameter: dispatch converts "-3" to -3, so -3.wav plays.
        EXPECT_EQ(invokeByName(dispatch.get(), u"Pronounce", makeBstr(sysAllocString(u"-3"))), S_OK);
        waitForQuiet();
        EXPECT_EQ(invokeByName(dispatch.get(), u"PronounceYueYu", makeBstr(sysAllocString(yueYuName))), S_OK);
        waitForQuiet();
        // 255 bytes is the longest text that plays.
        Bstr longest(std::u16string(255, u'n'));
        // 255 characters plus the terminator fill the buffer exactly.
        EXPECT_EQ(play->PronouncePinYin(longest.get()), S_OK);
        waitForQuiet();
    });

    // Read after the child has ended, so the device file is complete.
    const auto heard = scenario.heard();
    const auto heardSound = [&](const FixtureSound& sound) { return soundtest::contains(heard, sound.samples); };
    EXPECT_TRUE(heardSound(sounds.ma1));
    EXPECT_TRUE(heardSound(sounds.shi1)) << "\"shi0\" plays shi1";
    EXPECT_TRUE(heardSound(sounds.numbered5));
    EXPECT_TRUE(heardSound(sounds.numberedMinus3));
    EXPECT_TRUE(heardSound(sounds.yueYu));
    // Proves the host program's folder is used, not the installation's.
    EXPECT_FALSE(heardSound(sounds.yueYuElsewhere));
    EXPECT_TRUE(heardSound(sounds.longName));
}

// Without a NumberedSoundFolder setting, Pronounce falls back to d:\temp. ZUV_DRIVE_D maps drive D
// onto a folder of this scenario.
TEST(PlayObject, NumberedSoundFolderDefaultsToDriveDTemp)
{
    Scenario scenario;
    Sounds sounds;
    testsupport::writeFile(scenario.dir.file("drive_d/temp/5.wav"), sounds.numbered5.named().image);
    scenario.run([&] {
        setenv("ZUV_DRIVE_D", scenario.dir.file("drive_d").c_str(), 1);
        registeredServer();
        EXPECT_EQ(createPlay()->Pronounce(5), S_OK);
        waitForQuiet();
    });
    EXPECT_TRUE(soundtest::contains(scenario.heard(), sounds.numbered5.samples));
}

// Each call must either be refused before playing or find no file, and none may fall back to a
// default sound, so the device output stays silent.
TEST(PlayObject, RefusedAndMissingSoundsPlayNothing)
{
    Scenario scenario;
    Sounds sounds;
    writeDataFiles(scenario.dir.path(), dataFiles({sounds.ma1, sounds.longName}, {}));
    scenario.run([&] {
        registeredServer();
        registry::setString(Hive::LocalMachine, "SOFTWARE\\Zuvdex", "NumberedSoundFolder",
                            toWindowsPath(scenario.dir.path()));
        ComPtr<IPlay> play = createPlay("Pronounce.Play.1");
        ASSERT_TRUE(play);
        // No pinyin text: empty, null, only the digit 0, longer than 255 bytes (though its
        // first 255 bytes name a sound).
        for (const std::u16string& text : {std::u16string(), std::u16string(u"0"), std::u16string(256, u'n')}) {
            Bstr hz(text);
            EXPECT_EQ(play->PronouncePinYin(hz.get()), S_OK);
        }
        // A null BSTR is read as empty text.
        EXPECT_EQ(play->PronouncePinYin(nullptr), S_OK);
        // A numbered file that is missing: no default sound either.
        EXPECT_EQ(play->Pronounce(7), S_OK);
        EXPECT_EQ(play->Pronounce(-7), S_OK);
        // Names that are more than a file name: missing files, but not even the default sound.
        for (const char16_t* name : {u"..\\x", u"a\\b", u"a/b", u"c:x"}) {
            Bstr hz(name);
            EXPECT_EQ(play->PronounceYueYu(hz.get()), S_OK);
        }
        // The host folder plus 1100 characters exceeds 1023, so the call returns before playing.
        Bstr tooLong(std::u16string(1100, u'y'));
        EXPECT_EQ(play->PronounceYueYu(tooLong.get()), S_OK);
        // A folder path that makes the numbered path too long.
        registry::setString(Hive::LocalMachine, "SOFTWARE\\Zuvdex", "NumberedSoundFolder",
                            toWindowsPath(scenario.dir.path()) + "\\" + std::string(1100, 'f'));
        // The folder alone exceeds 1100 characters, so the numbered path is over the limit.
        EXPECT_EQ(play->Pronounce(5), S_OK);
        // A DWORD value is not text: numberedSoundFolder gives nullopt and Pronounce returns
        // without playing.
        registry::setDword(Hive::LocalMachine, "SOFTWARE\\Zuvdex", "NumberedSoundFolder", 5);
        EXPECT_EQ(play->Pronounce(5), S_OK);
        // Waits in case any call did start a sound, so the device file is final before the check.
        waitForQuiet();
    });
    EXPECT_TRUE(silent(scenario.heard()));
}

// PronounceYueYu does not pass SND_NODEFAULT, so a missing file plays the default sound, unlike
// Pronounce.
TEST(PlayObject, YueYuNameWithoutAFilePlaysTheDefaultSound)
{
    Scenario scenario;
    scenario.run([] {
        registeredServer();
        Bstr hz(u"no-such-sound");
        EXPECT_EQ(createPlay()->PronounceYueYu(hz.get()), S_OK);
        waitForQuiet();
    });
    // Any nonzero byte shows the default sound was heard.
    EXPECT_FALSE(silent(scenario.heard()));
}

// With \ / and : refused a name cannot leave the folder, so two dots are only part of a name.
TEST(PlayObject, YueYuNameWithTwoDotsPlaysItsFile)
{
    Scenario scenario;
    Sounds sounds;
    // The stem puts two dots inside the file name.
    HostMp3File dotted(sounds.yueYu, "x..y-");
    scenario.run([&] {
        registeredServer();
        Bstr hz(utf8ToUtf16(dotted.name));
        EXPECT_EQ(createPlay()->PronounceYueYu(hz.get()), S_OK);
        waitForQuiet();
    });
    EXPECT_TRUE(soundtest::contains(scenario.heard(), sounds.yueYu.samples));
}

// Without apartments each object is called on the thread that created it, so two threads may
// make the engine's first call at the same moment: the data must load once, whole.
TEST(PlayObject, TwoThreadsMakingTheFirstSoundCallAtOnceBothPlay)
{
    Scenario scenario;
    Sounds sounds;
    writeDataFiles(scenario.dir.path(), dataFiles({sounds.ma1, sounds.shi1}, {}));
    // Twenty rounds, each in a fresh child process, so each round's two calls are that process's
    // first sound calls.
    for (int round = 0; round < 20; ++round) {
        const auto result = soundtest::runWithDummyDevice([&] {
            setenv("ZUV_REGISTRY", scenario.store.c_str(), 1);
            registeredServer();
            // Both threads create their objects first; the latch then releases them together, so
            // the two PronouncePinYin calls race.
            std::latch start(2);
            const auto caller = [&start] {
                ComPtr<IPlay> play = createPlay();
                Bstr ma1(u"ma1");
                start.arrive_and_wait();
                EXPECT_EQ(play->PronouncePinYin(ma1.get()), S_OK);
            };
            std::thread first(caller), second(caller);
            first.join();
            second.join();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        // ASSERT stops at the first failing round and reports its number.
        ASSERT_EQ(result.exitCode, 0) << "round " << round << ": " << result.output;
    }
}

TEST(PlayObject, DispatchRefusesWhatIPlayDoesNotTake)
{
    Scenario scenario;
    scenario.run([] {
        registeredServer();
        ComPtr<IDispatch> play;
        ASSERT_EQ(createInstance("Pronounce.Play", nullptr, IID_IDispatch, play.out()), S_OK);
        // "five" cannot be converted to the VT_I4 parameter.
        EXPECT_EQ(invokeByName(play.get(), u"Pronounce", makeBstr(sysAllocString(u"five"))), DISP_E_TYPEMISMATCH);
        const char16_t* unknown = u"Play";
        DISPID id = 0;
        EXPECT_EQ(play->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
        DISPPARAMS none{};
        // No argument for a one-argument method. callMethod reads args[0] unconditionally, so the
        // count must be refused before it is reached.
        EXPECT_EQ(play->Invoke(DISPID_Pronounce, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                  DISP_E_BADPARAMCOUNT);
        // DISPID 4 is not among the three described methods.
        EXPECT_EQ(play->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND);
    });
}

// The supported options are PlaySafetyOptions, value 3. A new object enables none. A change that
// asks for an unsupported bit or names another interface is refused whole.
TEST(PlayObject, ObjectSafetyAnswersAsSupportedOptionsThree)
{
    Scenario scenario;
    scenario.run([] {
        registeredServer();
        ComPtr<IPlay> play = createPlay();
        ASSERT_TRUE(play);
        ComPtr<IObjectSafety> safety;
        ASSERT_EQ(play->QueryInterface(IID_IObjectSafety, safety.out()), S_OK);
        // Starts at 7 so the test can see both outputs being overwritten.
        uint32_t supported = 7;
        uint32_t enabled = 7;
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &enabled), E_POINTER);
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, nullptr), E_POINTER);
        // An interface the object does not offer zeroes both outputs.
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IClassFactory, &supported, &enabled), E_NOINTERFACE);
        EXPECT_EQ(supported, 0u);
        EXPECT_EQ(enabled, 0u);
        ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IPlay, &supported, &enabled), S_OK);
        EXPECT_EQ(supported, 3u);
        EXPECT_EQ(enabled, 0u) << "a new object enables nothing";

        EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 3, 3), S_OK);
        ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
        EXPECT_EQ(supported, 3u);
        EXPECT_EQ(enabled, 3u);
        // Mask 1 with value 0 clears only bit 1, leaving bit 2, so 3 becomes 2.
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 1, 0), S_OK);
        ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
        EXPECT_EQ(enabled, 2u);

        // Bit 4 is not supported, so the call fails and bit 1 stays clear.
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 4 | 1, 1), E_FAIL);
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IClassFactory, 1, 1), E_NOINTERFACE);
        ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
        EXPECT_EQ(enabled, 2u) << "refused changes change nothing";
    });
}

TEST(PlayObject, AnswersItsInterfacesAndCanBeAggregated)
{
    Scenario scenario;
    scenario.run([] {
        Server server = registeredServer();
        ComPtr<IPlay> play = createPlay();
        ASSERT_TRUE(play);
        void* unknown = nullptr;
        void* dispatch = nullptr;
        ASSERT_EQ(play->QueryInterface(IID_IUnknown, &unknown), S_OK);
        ASSERT_EQ(play->QueryInterface(IID_IDispatch, &dispatch), S_OK);
        // IPlay is dual, so QueryInterface answers IDispatch with IPlay's own pointer.
        EXPECT_EQ(dispatch, static_cast<void*>(play.get())) << "IDispatch is IPlay's own table";
        static_cast<IUnknown*>(unknown)->Release();
        static_cast<IDispatch*>(dispatch)->Release();
        // Non-null at the start, to check that a refused QueryInterface clears the output.
        void* none = reinterpret_cast<void*>(1);
        EXPECT_EQ(play->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        play.reset();

        // An outer object that holds the inner IUnknown.
        struct Outer final : IUnknown {
            HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
            // Counts the references the inner object forwards to it, so the test can check the
            // aggregation.
            uint32_t AddRef() override { return ++references; }
            uint32_t Release() override { return --references; }
            // Starts at 1, the reference the test itself holds.
            uint32_t references = 1;
        } outer;
        void* inner = nullptr;
        // An aggregated object may only be asked for IUnknown at creation; IPlay is refused.
        EXPECT_EQ(createInstance(CLSID_Play, &outer, IID_IPlay, &inner), CLASS_E_NOAGGREGATION);
        ASSERT_EQ(createInstance(CLSID_Play, &outer, IID_IUnknown, &inner), S_OK);
        void* aggregated = nullptr;
        ASSERT_EQ(static_cast<IUnknown*>(inner)->QueryInterface(IID_IPlay, &aggregated), S_OK);
        // The inner object's IPlay forwards AddRef to the outer object: 1 becomes 2.
        EXPECT_EQ(outer.references, 2u);
        Bstr hz(u"");
        // An empty text returns at once, so the call succeeds without sound.
        EXPECT_EQ(static_cast<IPlay*>(aggregated)->PronouncePinYin(hz.get()), S_OK);
        static_cast<IPlay*>(aggregated)->Release();
        EXPECT_EQ(outer.references, 1u);
        // The inner object still lives, so the module may not unload.
        EXPECT_EQ(server.canUnloadNow(), S_FALSE);
        // The inner IUnknown keeps its own count, which drops to 0 and frees the object.
        EXPECT_EQ(static_cast<IUnknown*>(inner)->Release(), 0u);
        EXPECT_EQ(server.canUnloadNow(), S_OK);
    });
}

TEST(PlayServer, CanUnloadOnlyWhileNoObjectLives)
{
    Scenario scenario;
    scenario.run([] {
        Server server = loadServer();
        EXPECT_EQ(server.canUnloadNow(), S_OK);
        void* out = reinterpret_cast<void*>(1);
        // A null output pointer is refused first.
        EXPECT_EQ(server.getClassObject(&CLSID_Play, &IID_IClassFactory, nullptr), E_POINTER);
        // A CLSID other than Play's is refused, and the output is cleared.
        EXPECT_EQ(server.getClassObject(&IID_IPlay, &IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);

        ComPtr<IClassFactory> factory;
        ASSERT_EQ(server.getClassObject(&CLSID_Play, &IID_IClassFactory, factory.out()), S_OK);
        ComPtr<IPlay> play;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPlay, play.out()), S_OK);
        // The factory is released first, so the S_FALSE below comes from the living object alone.
        factory.reset();
        EXPECT_EQ(server.canUnloadNow(), S_FALSE);
        play.reset();
        EXPECT_EQ(server.canUnloadNow(), S_OK);
    });
}

}  // namespace
