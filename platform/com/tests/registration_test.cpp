// The registrar's scripts and the type library's entries, against an in-memory store and the
// store file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <platform/com.h>
#include <platform/registry.h>
#include <testsupport.h>

using namespace platform;
using namespace platform::com;

namespace {

constexpr Hive CR = Hive::ClassesRoot;

// Covers a ProgID key, a NoRemove CLSID key holding a ForceRemove class key, a quoted key name, a
// val line, the %MODULE% variable, a hex dword and the %% escape.
constexpr char script[] = R"rgs(
HKCR
{
	Sample.Thing.1 = s 'Thing Class'
	{
		CLSID = s '{11111111-2222-3333-4444-555555555555}'
	}
	NoRemove CLSID
	{
		ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Thing Class'
		{
			ForceRemove 'Programmable'
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			'TypeLib' = s '{66666666-7777-8888-9999-AAAAAAAAAAAA}'
		}
	}
}
HKLM
{
	NoRemove SOFTWARE
	{
		Sample
		{
			val Count = d '0x1F'
			val Percent = s '100%%'
		}
	}
}
)rgs";

const std::string ClassKey = "CLSID\\{11111111-2222-3333-4444-555555555555}";

// Answers "<missing>" for an absent value and "dword N" for a number, so each outcome compares as
// a string.
std::string text(const RegistryData& data, Hive hive, const std::string& path, const std::string& name = "")
{
    const RegistryValue* value = data.value(hive, path, name);
    if (!value) return "<missing>";
    return value->type == RegistryValue::Type::String ? value->text : "dword " + std::to_string(value->dword);
}

// Registers the script into an empty store; on failure the EXPECT reports the parser's error text.
RegistryData registered(const std::string& module = "Z:\\srv\\libThing.so")
{
    RegistryData data;
    std::string error;
    EXPECT_EQ(applyRegistryScript(data, script, {{"MODULE", module}}, RegistrarMode::Register, &error), S_OK)
        << error;
    return data;
}

TEST(Registrar, RegisterWritesEveryKeyAndValue)
{
    RegistryData data = registered();
    EXPECT_EQ(text(data, CR, "Sample.Thing.1"), "Thing Class");
    EXPECT_EQ(text(data, CR, "Sample.Thing.1\\CLSID"), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(text(data, CR, ClassKey), "Thing Class");
    EXPECT_TRUE(data.keyExists(CR, ClassKey + "\\Programmable"));
    // ForceRemove 'Programmable' with no value creates an empty key.
    EXPECT_FALSE(data.hasValues(CR, ClassKey + "\\Programmable"));
    EXPECT_EQ(text(data, CR, ClassKey + "\\InprocServer32"), "Z:\\srv\\libThing.so");
    EXPECT_EQ(text(data, CR, ClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(text(data, CR, ClassKey + "\\TypeLib"), "{66666666-7777-8888-9999-AAAAAAAAAAAA}");
    // '0x1F' is read as hex.
    EXPECT_EQ(text(data, Hive::LocalMachine, "SOFTWARE\\Sample", "Count"), "dword 31");
    // '100%%' keeps one percent sign.
    EXPECT_EQ(text(data, Hive::LocalMachine, "SOFTWARE\\Sample", "Percent"), "100%");
    // SOFTWARE\Sample gets only named values, so its default is absent.
    EXPECT_EQ(text(data, Hive::LocalMachine, "SOFTWARE\\Sample"), "<missing>") << "a key without a default value";
}

TEST(Registrar, ReplacementIsTakenLiterally)
{
    // Quotes, braces and %MODULE% in the replacement stay as they are, because expansion follows
    // tokenizing and inserted text is not expanded again.
    RegistryData data = registered("Z:\\o'brien\\%MODULE%\\lib}{.so");
    EXPECT_EQ(text(data, CR, ClassKey + "\\InprocServer32"), "Z:\\o'brien\\%MODULE%\\lib}{.so");
}

TEST(Registrar, RegisteringAgainWritesForceRemoveKeysAfresh)
{
    RegistryData data = registered();
    // Stale and the junk value sit inside the ForceRemove class key, which is deleted before being
    // written again.
    data.setValue(CR, ClassKey + "\\Stale", "", RegistryValue::string("left over"));
    data.setValue(CR, ClassKey + "\\Programmable", "junk", RegistryValue::string("x"));
    data.setValue(CR, "Sample.Thing.1", "Extra", RegistryValue::string("kept"));
    ASSERT_EQ(applyRegistryScript(data, script, {{"MODULE", "Z:\\new\\libThing.so"}}, RegistrarMode::Register), S_OK);

    EXPECT_FALSE(data.keyExists(CR, ClassKey + "\\Stale"));
    EXPECT_FALSE(data.hasValues(CR, ClassKey + "\\Programmable"));
    EXPECT_EQ(text(data, CR, ClassKey + "\\InprocServer32"), "Z:\\new\\libThing.so");
    // CLSID holds only the class key after registering twice.
    EXPECT_EQ(data.subkeys(CR, "CLSID").size(), 1u);
    // A key without ForceRemove is only written over.
    EXPECT_EQ(text(data, CR, "Sample.Thing.1", "Extra"), "kept");
}

TEST(Registrar, UnregisterRemovesTheScriptsEntriesAndKeepsNoRemoveKeys)
{
    RegistryData data = registered();
    // Entries the script does not name, placed beside and beneath the script's keys.
    data.setValue(CR, "CLSID\\{99999999-2222-3333-4444-555555555555}", "", RegistryValue::string("Other"));
    data.setValue(Hive::LocalMachine, "SOFTWARE\\Sample\\Child", "", RegistryValue::string("foreign"));
    data.setValue(Hive::LocalMachine, "SOFTWARE\\Sample", "Foreign", RegistryValue::string("value"));
    ASSERT_EQ(applyRegistryScript(data, script, {{"MODULE", "Z:\\srv\\libThing.so"}}, RegistrarMode::Unregister),
              S_OK);

    // Sample.Thing.1 goes once its CLSID subkey is removed, since it is neither ForceRemove nor
    // NoRemove and has no subkey left.
    EXPECT_FALSE(data.keyExists(CR, "Sample.Thing.1"));
    EXPECT_FALSE(data.keyExists(CR, ClassKey));
    // CLSID is NoRemove, and a class the script does not name is never visited.
    EXPECT_TRUE(data.keyExists(CR, "CLSID"));
    EXPECT_EQ(text(data, CR, "CLSID\\{99999999-2222-3333-4444-555555555555}"), "Other");
    EXPECT_TRUE(data.keyExists(Hive::LocalMachine, "SOFTWARE"));
    // A key that still has a subkey of its own stays, without the script's values.
    EXPECT_TRUE(data.keyExists(Hive::LocalMachine, "SOFTWARE\\Sample\\Child"));
    EXPECT_EQ(text(data, Hive::LocalMachine, "SOFTWARE\\Sample", "Count"), "<missing>");
    EXPECT_EQ(text(data, Hive::LocalMachine, "SOFTWARE\\Sample", "Foreign"), "value");

    // Unregistering what is not there changes nothing.
    std::string before = data.serialize();
    // Every key is now absent, so unregisterKey returns at once on each; MODULE may be empty since
    // unregistering writes no value.
    EXPECT_EQ(applyRegistryScript(data, script, {{"MODULE", ""}}, RegistrarMode::Unregister), S_OK);
    EXPECT_EQ(data.serialize(), before);
}

TEST(Registrar, RefusesABadScriptWithoutChangingAnything)
{
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"HKCR { A = s '%NOPE%' }", "unknown variable %NOPE%"},
        {"HKCR { A = s '50%' }", "no closing '%'"},
        {"HKCR { A = s 'open }", "quoted text has no end"},
        {"HKCR { A { B }", "no closing '}'"},
        {"HKXX { A }", "unknown root key"},
        {"HKCR { Delete A }", "'Delete' is not supported"},
        {"HKCR { A = d 'ten' }", "not a 32-bit number"},
        {"HKCR { A = d '4294967296' }", "not a 32-bit number"},
        {"HKCR { A = b '00' }", "unsupported value type"},
        {"HKCR { 'A\\B' = s 'x' }", "backslash"},
        {"HKCR { val V = s 'x' }", "a value outside a key"},
        {"HKCR\n{\n  A =\n}", "line 4"},
        {"HKCR A", "expected '{'"},
    };
    // The cases run against a registered store, and the final check proves none of them changed
    // it.
    RegistryData data = registered();
    std::string before = data.serialize();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(applyRegistryScript(data, c.script, {{"MODULE", "x"}}, RegistrarMode::Register, &error), E_FAIL)
            << c.script;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.script << " said: " << error;
    }
    std::string deep = "HKCR {";
    // 40 nested "K {" exceed MaxDepth; the 41 closing braces balance them and the root's, so only
    // the depth check can fail.
    for (int i = 0; i < 40; ++i) deep += " K {";
    for (int i = 0; i < 41; ++i) deep += " }";
    std::string error;
    EXPECT_EQ(applyRegistryScript(data, deep, {}, RegistrarMode::Register, &error), E_FAIL);
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    EXPECT_EQ(data.serialize(), before);
}

// A store file of a fresh folder, for the calls that work on the store.
class RegistryStore : public ::testing::Test {
protected:
    // Points the store calls at registry.reg in this test's folder; TearDown removes the variable.
    void SetUp() override { setenv("ZUV_REGISTRY", folder.file("registry.reg").c_str(), 1); }
    void TearDown() override { unsetenv("ZUV_REGISTRY"); }
    testsupport::TempDir folder;
};

TEST_F(RegistryStore, ScriptRunsAgainstTheStoreInOneUpdate)
{
    ASSERT_EQ(runRegistryScript(script, {{"MODULE", "Z:\\srv\\libThing.so"}}, RegistrarMode::Register), S_OK);
    auto data = registry::read();
    ASSERT_TRUE(data);
    EXPECT_EQ(text(*data, CR, ClassKey + "\\InprocServer32"), "Z:\\srv\\libThing.so");

    // A path that the store cannot hold fails the whole script.
    std::string before = data->serialize();
    std::string error;
    // A line break in the module path is refused by the store while the class key is written, so
    // apply returns before moving its copy in and the file keeps its earlier content.
    EXPECT_EQ(runRegistryScript(script, {{"MODULE", "Z:\\two\nlines.so"}}, RegistrarMode::Register, &error), E_FAIL);
    EXPECT_NE(error.find("cannot hold"), std::string::npos) << error;
    EXPECT_EQ(registry::read()->serialize(), before);

    // Unregistering removes the class key but keeps the NoRemove CLSID key.
    ASSERT_EQ(runRegistryScript(script, {{"MODULE", ""}}, RegistrarMode::Unregister), S_OK);
    EXPECT_FALSE(registry::keyExists(CR, ClassKey));
    EXPECT_TRUE(registry::keyExists(CR, "CLSID"));
}

TEST_F(RegistryStore, AStoreThatDoesNotParseIsLeftAlone)
{
    folder.write("registry.reg", "not a registry file\n");
    // Over a store file that does not parse, both the script and the type library report a
    // registry failure, and the file keeps its bytes.
    EXPECT_EQ(runRegistryScript(script, {{"MODULE", "x"}}, RegistrarMode::Register), REGDB_E_WRITEREGDB);
    EXPECT_EQ(registerTypeLib(TypeLibDesc{}, "x"), TYPE_E_REGISTRYACCESS);
    auto bytes = testsupport::readFile(folder.file("registry.reg"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "not a registry file\n");
}

constexpr MethodDesc methods[] = {{1, "Go", "method Go", {}}};
// Only dualInterface, the one with both flags true, gets Interface entries; plainInterface's
// absence is checked below.
constexpr InterfaceDesc dualInterface{guidOf("{AAAAAAAA-0000-0000-0000-000000000001}"), "IThing", "IThing Interface",
                                      true, true, methods};
constexpr InterfaceDesc plainInterface{guidOf("{AAAAAAAA-0000-0000-0000-000000000002}"), "IPlain", "", false, false,
                                       methods};
constexpr const InterfaceDesc* interfaces[] = {&dualInterface, &plainInterface};
// Version 1.10 is written as "1.a", the minor number in hex, and the 0 and "win32" name the
// subkeys 0\win32 beneath it.
constexpr TypeLibDesc library{guidOf("{66666666-7777-8888-9999-AAAAAAAAAAAA}"),
                              "THINGLib",
                              "Thing 1.0 Type Library",
                              1,
                              10,
                              0,
                              "win32",
                              "stdole2.tlb",
                              interfaces,
                              {}};

TEST_F(RegistryStore, TypeLibraryEntries)
{
    ASSERT_EQ(registerTypeLib(library, "Z:\\srv\\libThing.so"), S_OK);
    auto data = registry::read();
    ASSERT_TRUE(data);
    const std::string version = "TypeLib\\{66666666-7777-8888-9999-AAAAAAAAAAAA}\\1.a";
    EXPECT_EQ(text(*data, CR, version), "Thing 1.0 Type Library");
    EXPECT_EQ(text(*data, CR, version + "\\0\\win32"), "Z:\\srv\\libThing.so");
    EXPECT_EQ(text(*data, CR, version + "\\FLAGS"), "0");
    // HELPDIR is the folder of the module path.
    EXPECT_EQ(text(*data, CR, version + "\\HELPDIR"), "Z:\\srv");
    const std::string iface = "Interface\\{AAAAAAAA-0000-0000-0000-000000000001}";
    EXPECT_EQ(text(*data, CR, iface), "IThing");
    EXPECT_EQ(text(*data, CR, iface + "\\ProxyStubClsid"), "{00020424-0000-0000-C000-000000000046}");
    EXPECT_EQ(text(*data, CR, iface + "\\ProxyStubClsid32"), "{00020424-0000-0000-C000-000000000046}");
    EXPECT_EQ(text(*data, CR, iface + "\\TypeLib"), "{66666666-7777-8888-9999-AAAAAAAAAAAA}");
    EXPECT_EQ(text(*data, CR, iface + "\\TypeLib", "Version"), "1.a");
    EXPECT_FALSE(data->keyExists(CR, "Interface\\{AAAAAAAA-0000-0000-0000-000000000002}"));

    // Another version of the library keeps the library's key.
    registry::setString(CR, "TypeLib\\{66666666-7777-8888-9999-AAAAAAAAAAAA}\\2.0", "", "Thing 2.0");
    ASSERT_EQ(unregisterTypeLib(library), S_OK);
    EXPECT_FALSE(registry::keyExists(CR, version));
    EXPECT_FALSE(registry::keyExists(CR, iface));
    EXPECT_TRUE(registry::keyExists(CR, "TypeLib\\{66666666-7777-8888-9999-AAAAAAAAAAAA}\\2.0"));
    // A second unregister, with version 1.a gone, fails.
    EXPECT_EQ(unregisterTypeLib(library), TYPE_E_REGISTRYACCESS);

    registry::deleteTree(CR, "TypeLib\\{66666666-7777-8888-9999-AAAAAAAAAAAA}\\2.0");
    ASSERT_EQ(registerTypeLib(library, "libThing.so"), S_OK);
    // A module path with no folder leaves HELPDIR empty.
    EXPECT_EQ(*registry::queryString(CR, version + "\\HELPDIR", "", 100), "");
    ASSERT_EQ(unregisterTypeLib(library), S_OK);
    // With no other version left, the library's key goes too.
    EXPECT_FALSE(registry::keyExists(CR, "TypeLib\\{66666666-7777-8888-9999-AAAAAAAAAAAA}"));
}

}  // namespace
