/*
 * Tests RegistryData, an in-memory registry that writes and parses the version 5.00 export text,
 * and the registry functions that keep it in the file named by ZUV_REGISTRY. Serialization sorts
 * keys and names, writes every ancestor key as its own section, escapes quotes and backslashes,
 * and writes dwords as eight lowercase hex digits. Parse errors read "line: message". Keys and
 * names compare without case but keep their first spelling. The file store is read, changed and
 * written whole, beside a lock file; a store that does not parse is refused and left untouched,
 * and so is a change that could not be read back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <platform/registry.h>
#include <testsupport.h>

#include "forked.h"

using platform::Hive;
using platform::RegistryData;
using platform::RegistryValue;
namespace registry = platform::registry;

namespace {

constexpr const char* Zuvdex = "SOFTWARE\\Zuvdex";

// A store that holds a bit of everything, and its exact text.
RegistryData sampleStore()
{
    // The store covers the default value (empty name), a name and a text that need escapes, a
    // dword, a second hive, a value in a hive's root key (empty path), a dword with all bits set,
    // and a key, name and text that are not ASCII.
    RegistryData data;
    data.setValue(Hive::LocalMachine, Zuvdex, "WordLinkBase", RegistryValue::string("http://dict.example"));
    data.setValue(Hive::LocalMachine, Zuvdex, "", RegistryValue::string("default"));
    data.setValue(Hive::LocalMachine, Zuvdex, "Quote\"And\\Slash", RegistryValue::string("C:\\Pro \"gram\"\\"));
    data.setValue(Hive::LocalMachine, Zuvdex, "Count", RegistryValue::number(10));
    data.setValue(Hive::ClassesRoot, "Pronounce.Play\\CLSID", "", RegistryValue::string("{1234}"));
    data.setValue(Hive::CurrentUser, "", "Top", RegistryValue::number(0xFFFFFFFF));
    data.setValue(Hive::LocalMachine, "SOFTWARE\\Zuvdex\\汉字", "名", RegistryValue::string("值"));
    return data;
}

// The expected text never sets Pronounce.Play or SOFTWARE, yet they appear as empty sections
// because every ancestor is written. The default value "@" comes before named values, which follow
// in name order (Count, Quote..., WordLinkBase). The dword 10 is written as 0000000a.
constexpr const char* SampleText =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\Pronounce.Play]\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\Pronounce.Play\\CLSID]\n"
    "@=\"{1234}\"\n"
    "\n"
    "[HKEY_CURRENT_USER]\n"
    "\"Top\"=dword:ffffffff\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvdex]\n"
    "@=\"default\"\n"
    "\"Count\"=dword:0000000a\n"
    "\"Quote\\\"And\\\\Slash\"=\"C:\\\\Pro \\\"gram\\\"\\\\\"\n"
    "\"WordLinkBase\"=\"http://dict.example\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvdex\\汉字]\n"
    "\"名\"=\"值\"\n";

TEST(RegistryData, WritesTheExportFormatAndReadsItBack)
{
    const RegistryData data = sampleStore();
    // The text must match byte for byte, and parsing it and serializing again must give the same
    // text, so the format makes a full round trip.
    EXPECT_EQ(data.serialize(), SampleText);

    std::string error;
    auto parsed = RegistryData::parse(SampleText, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->serialize(), SampleText);
    const RegistryValue* escaped = parsed->value(Hive::LocalMachine, Zuvdex, "Quote\"And\\Slash");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->text, "C:\\Pro \"gram\"\\");
    EXPECT_EQ(*parsed->value(Hive::LocalMachine, Zuvdex, "Count"), RegistryValue::number(10));
    EXPECT_EQ(*parsed->value(Hive::CurrentUser, "", "Top"), RegistryValue::number(0xFFFFFFFF));
}

TEST(RegistryData, AcceptsWhatRegeditWrites)
{
    std::string error;
    // The parser takes a UTF-8 BOM, CRLF line ends, a hive name in lower case, a one-digit dword
    // "A" and a line of only spaces. The output drops the BOM and CR, writes the hive in upper
    // case while "Software" keeps its own spelling, adds the implied ancestor key, sorts m before
    // n and pads both dwords to eight lowercase digits.
    auto parsed = RegistryData::parse("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_LOCAL_MACHINE]\r\n"
                                      "[hkey_local_machine\\Software\\A]\r\n"
                                      "\"n\"=dword:A\r\n"
                                      "  \r\n"
                                      "\"m\"=dword:0000000B\r\n",
                                      &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->serialize(), "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_LOCAL_MACHINE]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\A]\n"
                                   "\"m\"=dword:0000000b\n"
                                   "\"n\"=dword:0000000a\n");
}

TEST(RegistryData, RefusesWhatItCannotRead)
{
    const std::string head = "Windows Registry Editor Version 5.00\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "1: expected \"Windows Registry Editor Version 5.00\""},
        {"Windows Registry Editor Version 4.00\n", "1: expected \"Windows Registry Editor Version 5.00\""},
        {head + "\"a\"=\"b\"\n", "2: a value before the first key"},
        {head + "[HKEY_USERS\\x]\n", "2: unknown hive \"HKEY_USERS\""},
        {head + "[HKEY_LOCAL_MACHINE\\a\\\\b]\n", "2: an empty key name in \"HKEY_LOCAL_MACHINE\\a\\\\b\""},
        {head + "[HKEY_LOCAL_MACHINE\\]\n", "2: an empty key name in \"HKEY_LOCAL_MACHINE\\\""},
        {head + "[HKEY_LOCAL_MACHINE\n", "2: a key line must be [KEY]"},
        {head + "\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"b\n", "4: a quoted text has no closing quote"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"a\\nb\"\n", "3: unknown escape \"\\n\" in a quoted text"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:123456789\n", "3: a dword needs 1 to 8 hex digits"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:\n", "3: a dword needs 1 to 8 hex digits"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:-1\n", "3: a dword needs 1 to 8 hex digits"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex:00\n", "3: expected a \"text\" or a dword:00000000 value"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\" = \"y\"\n", "3: expected \"=\" after the value name"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"y\" z\n", "3: unexpected text after the value"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\nx=y\n", "3: not a key, a value or a blank line"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"a" + std::string(1, '\0') + "\"\n", "3: a NUL character"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\ry\"=\"b\"\n", "3: a line break in a quoted text"},
        {head + "[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"a\rb\"\r\n", "3: a line break in a quoted text"},
    };
    for (const auto& item : cases) {
        std::string error;
        // Parsing must fail, and the message must match exactly, line number included.
        EXPECT_FALSE(RegistryData::parse(item.text, &error)) << item.text;
        EXPECT_EQ(error, item.error) << item.text;
    }
}

TEST(RegistryData, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    RegistryData data;
    // The second call adds Sub under the key that already exists, whatever its spelling. The third
    // overwrites the value, yet the name stays "InstallProductCode" and the key stays
    // "Software\Zuvdex", as the serialized text shows. The lookups that follow use other
    // spellings, and subkeys returns the stored one.
    data.setValue(Hive::LocalMachine, "Software\\Zuvdex", "InstallProductCode", RegistryValue::string("a"));
    data.setValue(Hive::LocalMachine, "SOFTWARE\\ZUVDEX\\Sub", "INSTALLPRODUCTCODE", RegistryValue::string("b"));
    data.setValue(Hive::LocalMachine, "software\\zuvdex", "installproductcode", RegistryValue::string("c"));
    EXPECT_TRUE(data.keyExists(Hive::LocalMachine, "SOFTWARE\\zuvDEX\\sub"));
    EXPECT_FALSE(data.keyExists(Hive::ClassesRoot, "Software\\Zuvdex"));
    ASSERT_TRUE(data.value(Hive::LocalMachine, "SOFTWARE\\ZUVDEX", "InstallProductCode"));
    EXPECT_EQ(data.value(Hive::LocalMachine, "SOFTWARE\\ZUVDEX", "InstallProductCode")->text, "c");
    EXPECT_EQ(data.subkeys(Hive::LocalMachine, "software"), std::vector<std::string>{"Zuvdex"});
    EXPECT_EQ(data.serialize(), "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Zuvdex]\n"
                                "\"InstallProductCode\"=\"c\"\n\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Zuvdex\\Sub]\n"
                                "\"INSTALLPRODUCTCODE\"=\"b\"\n");
}

TEST(RegistryData, DeletingATreeTakesOnlyThatKeyAndItsSubkeys)
{
    RegistryData data;
    // "{A}B" and "{A} C" start with the same characters as "{A}" but are its siblings, so
    // deleteTree must match whole path parts, not string prefixes, and it matches without case. A
    // second delete returns false because the key is gone. The list puts "{A} C" first because a
    // space sorts before 'B'.
    data.createKey(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32");
    data.createKey(Hive::ClassesRoot, "CLSID\\{A}B");
    data.createKey(Hive::ClassesRoot, "CLSID\\{A} C");
    EXPECT_TRUE(data.deleteTree(Hive::ClassesRoot, "clsid\\{a}"));
    EXPECT_FALSE(data.keyExists(Hive::ClassesRoot, "CLSID\\{A}"));
    EXPECT_FALSE(data.keyExists(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32"));
    EXPECT_EQ(data.subkeys(Hive::ClassesRoot, "CLSID"), (std::vector<std::string>{"{A} C", "{A}B"}));
    EXPECT_FALSE(data.deleteTree(Hive::ClassesRoot, "CLSID\\{A}"));
}

TEST(RegistryData, RefusesWhatTheFileCouldNotHold)
{
    RegistryData data;
    // A line break in a text or a name, an empty path part (a double backslash) or a leading
    // backslash is refused and nothing is stored: the empty store serializes to the header line
    // alone, with no blank line after it.
    EXPECT_FALSE(data.setValue(Hive::LocalMachine, "A", "n", RegistryValue::string("two\nlines")));
    EXPECT_FALSE(data.setValue(Hive::LocalMachine, "A", "n\r", RegistryValue::string("x")));
    EXPECT_FALSE(data.setValue(Hive::LocalMachine, "A\\\\B", "n", RegistryValue::string("x")));
    EXPECT_FALSE(data.createKey(Hive::LocalMachine, "\\A"));
    EXPECT_EQ(data.serialize(), "Windows Registry Editor Version 5.00\n");
}

// The platform's limits: 255 characters a name, 512 levels below the hive.
TEST(RegistryData, KeepsThePlatformsLimitsOfNameLengthAndDepth)
{
    // levels(n, name) joins n copies of name with backslashes; for example, levels(3, "k") is
    // "k\k\k".
    const auto levels = [](size_t count, const std::string& name) {
        std::string path = name;
        for (size_t i = 1; i < count; ++i) path += "\\" + name;
        return path;
    };
    std::string longest;
    // 255 copies of a character that takes three UTF-8 bytes make 765 bytes, yet they count as 255
    // characters and must be accepted; one more character goes over the limit.
    for (int i = 0; i < 255; ++i) longest += "汉";  // characters, not bytes
    RegistryData data;
    EXPECT_TRUE(data.createKey(Hive::CurrentUser, longest));
    EXPECT_FALSE(data.createKey(Hive::CurrentUser, longest + "a"));
    EXPECT_TRUE(data.createKey(Hive::CurrentUser, levels(512, "k")));
    EXPECT_FALSE(data.createKey(Hive::CurrentUser, levels(513, "k")));
    // A value cannot be set in a key 513 levels deep, and such a key is never created, while the
    // 512-level key made above exists.
    EXPECT_FALSE(data.setValue(Hive::CurrentUser, levels(513, "k"), "n", RegistryValue::number(1)));
    EXPECT_TRUE(data.keyExists(Hive::CurrentUser, levels(512, "k")));
    EXPECT_FALSE(data.keyExists(Hive::CurrentUser, levels(513, "k")));

    const std::string head = "Windows Registry Editor Version 5.00\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {head + "[HKEY_CURRENT_USER\\" + std::string(256, 'a') + "]\n", "2: a key name over 255 characters"},
        {head + "[HKEY_CURRENT_USER\\" + levels(513, "a") + "]\n", "2: a key more than 512 levels deep"},
        {head + "[HKEY_CURRENT_USER\\a\rb]\n", "2: a line break in a key name"},
    };
    for (const auto& item : cases) {
        std::string error;
        EXPECT_FALSE(RegistryData::parse(item.text, &error)) << item.text.substr(0, 60);
        EXPECT_EQ(error, item.error);
    }
}

// ---- the store on disk

class RegistryStore : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, with ZUV_REGISTRY pointing at registry.reg inside
    // it; that file does not exist at the start.
    testsupport::TempDir dir;
    std::string path = dir.file("registry.reg");
    platformtest::ScopedEnv store{"ZUV_REGISTRY", path};
};

TEST_F(RegistryStore, AMissingStoreIsEmptyAndChangesAreWrittenWhole)
{
    EXPECT_EQ(registry::storePath(), path);
    // Reading a missing store gives an empty one and does not create the file.
    auto empty = registry::read();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->keyExists(Hive::LocalMachine, "SOFTWARE"));
    EXPECT_FALSE(std::filesystem::exists(path));

    // Each change writes the whole file; "count" in lower case still finds "Count". The file holds
    // only the SOFTWARE ancestor and the key, with its values sorted and the backslash escaped.
    ASSERT_TRUE(registry::setString(Hive::LocalMachine, Zuvdex, "NumberedSoundFolder", "C:\\sounds"));
    ASSERT_TRUE(registry::setDword(Hive::LocalMachine, Zuvdex, "Count", 3));
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "software\\zuvdex"));
    EXPECT_EQ(registry::queryDword(Hive::LocalMachine, Zuvdex, "count"), 3u);
    const auto written = testsupport::readFile(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), "Windows Registry Editor Version 5.00\n\n"
                                                           "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
                                                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvdex]\n"
                                                           "\"Count\"=dword:00000003\n"
                                                           "\"NumberedSoundFolder\"=\"C:\\\\sounds\"\n");

    // Deleting the top key takes its subkeys with it; the second delete returns false because
    // nothing is left.
    EXPECT_TRUE(registry::deleteTree(Hive::LocalMachine, "SOFTWARE"));
    EXPECT_FALSE(registry::deleteTree(Hive::LocalMachine, "SOFTWARE"));
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, Zuvdex));

    // Only the store and its lock file remain: every temporary file went into its place.
    std::vector<std::string> names;
    // Lists every entry in the folder; only the store and registry.reg.lock may be there after the
    // writes.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryStore, QueryStringHonoursTheCallersLimit)
{
    // "C:\Zuv" is 6 bytes: a limit of 7 returns it, while a limit of 6 fails with an error about
    // more data, so the limit must be at least one byte more than the text. A missing name, a
    // missing key, a value of the other type or another hive all give nullopt.
    ASSERT_TRUE(registry::setString(Hive::LocalMachine, Zuvdex, "InstallLocation", "C:\\Zuv"));  // 6 bytes
    ASSERT_TRUE(registry::setDword(Hive::LocalMachine, Zuvdex, "Number", 1));
    std::string error;
    EXPECT_EQ(registry::queryString(Hive::LocalMachine, Zuvdex, "installlocation", 7, &error), "C:\\Zuv");
    EXPECT_EQ(registry::queryString(Hive::LocalMachine, Zuvdex, "InstallLocation", 6, &error), std::nullopt);
    EXPECT_NE(error.find("more data"), std::string::npos) << error;
    EXPECT_EQ(registry::queryString(Hive::LocalMachine, Zuvdex, "Missing", 100), std::nullopt);
    EXPECT_EQ(registry::queryString(Hive::LocalMachine, "SOFTWARE\\Other", "InstallLocation", 100), std::nullopt);
    EXPECT_EQ(registry::queryString(Hive::LocalMachine, Zuvdex, "Number", 100), std::nullopt);
    EXPECT_EQ(registry::queryDword(Hive::LocalMachine, Zuvdex, "InstallLocation"), std::nullopt);
    EXPECT_EQ(registry::queryString(Hive::ClassesRoot, Zuvdex, "InstallLocation", 100), std::nullopt);
}

TEST_F(RegistryStore, AStoreThatDoesNotParseIsRefusedAndLeftAsItIs)
{
    const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n";
    const struct {
        std::string store;
        std::string error;
    } cases[] = {
        {head + "\"x\"=\"y\n", "4: a quoted text has no closing quote"},
        {head + "\"x\"=\"a\rb\"\n\"z\"=\"0\"\n", "4: a line break in a quoted text"},
    };
    for (const auto& item : cases) {
        dir.write("registry.reg", item.store);
        const std::string expected = path + ":" + item.error;

        std::string error;
        EXPECT_FALSE(registry::read(&error));
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(registry::setString(Hive::LocalMachine, "A", "z", "1", &error));
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(registry::deleteTree(Hive::LocalMachine, "A", &error));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(registry::queryString(Hive::LocalMachine, "A", "x", 100, &error), std::nullopt);
        EXPECT_EQ(error, expected);
        const auto bytes = testsupport::readFile(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), item.store);
    }
}

// A deep key: the store of one key line 16,000 levels deep is refused and left as it is; one at
// the deepest level allowed round-trips, every level readable.
TEST_F(RegistryStore, ADeepKeyIsRefusedOrRoundTripsWithinTheLimits)
{
    std::string deep = "a";
    for (int i = 1; i < 16000; ++i) deep += "\\a";
    const std::string tooDeep = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + deep + "]\n";
    dir.write("registry.reg", tooDeep);
    std::string error;
    EXPECT_FALSE(registry::read(&error));
    EXPECT_EQ(error, path + ":3: a key more than 512 levels deep");
    EXPECT_FALSE(registry::setDword(Hive::CurrentUser, "b", "n", 1, &error));
    const auto bytes = testsupport::readFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), tooDeep);

    std::filesystem::remove(path);
    // deepest has 512 parts, the most allowed. The loop cuts at the last backslash each time, from
    // the full path down to the first "Level", and stops when rfind finds none and the view
    // becomes empty; every level must exist as a key.
    std::string deepest = "Level";
    for (int i = 1; i < 512; ++i) deepest += "\\Level";
    ASSERT_TRUE(registry::setString(Hive::CurrentUser, deepest, "Name", "value"));
    ASSERT_TRUE(registry::setDword(Hive::CurrentUser, "Other", "n", 1));
    auto data = registry::read(&error);
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(data->value(Hive::CurrentUser, deepest, "name"));
    EXPECT_EQ(data->value(Hive::CurrentUser, deepest, "name")->text, "value");
    for (std::string_view level = deepest; !level.empty(); level = level.substr(0, level.rfind('\\') == std::string_view::npos ? 0 : level.rfind('\\')))
        ASSERT_TRUE(data->keyExists(Hive::CurrentUser, level)) << level.size();
    EXPECT_EQ(registry::queryDword(Hive::CurrentUser, "other", "N"), 1u);

    // Every level of a deep key is a line of the store: a change whose store could not be read
    // back is refused. Three keys of 512 names of 255 characters need about 100 MB.
    const std::string widest(255, 'w');
    // below has 511 parts of 255 characters, so each of A, B and C plus below is exactly 512
    // levels deep and each createKey in the callback succeeds. Writing the result is still refused
    // with "would grow too large", and the store on disk must still read afterwards.
    std::string below = widest;
    for (int i = 2; i < 512; ++i) below += "\\" + widest;
    EXPECT_FALSE(registry::update(
        [&](RegistryData& store) {
            for (const char* top : {"A\\", "B\\", "C\\"}) EXPECT_TRUE(store.createKey(Hive::CurrentUser, top + below));
            return true;
        },
        &error));
    EXPECT_EQ(error, path + ": the registry store would grow too large");
    EXPECT_TRUE(registry::read());
}

TEST_F(RegistryStore, AValueTheFileCannotHoldIsRefused)
{
    std::string error;
    // A line break in a text is refused before any file is created.
    EXPECT_FALSE(registry::setString(Hive::LocalMachine, Zuvdex, "x", "line\nbreak", &error));
    EXPECT_NE(error.find("line breaks"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RegistryStore, TwoProcessesWritingAtOnceLoseNothing)
{
    // Two child processes each make 40 keys in their own subtree, writing at the same time.
    // Because each write is read, changed and written whole, a write lost between them would leave
    // a key or value missing in the checks below.
    constexpr int Writes = 40;
    auto writer = [](const std::string& who) {
        return [who](platformtest::Forked& self) {
            // Each child waits here until the parent's tell, so the two start together.
            self.await();  // both start together
            for (int i = 0; i < Writes; ++i) {
                if (!registry::setString(Hive::LocalMachine, "SOFTWARE\\" + who + "\\" + std::to_string(i), "n",
                                         std::to_string(i)))
                    return 1;
            }
            return 0;
        };
    };
    platformtest::Forked first(writer("First"));
    platformtest::Forked second(writer("Second"));
    first.tell();
    second.tell();
    ASSERT_EQ(first.wait(), 0);
    ASSERT_EQ(second.wait(), 0);

    auto data = registry::read();
    ASSERT_TRUE(data);
    for (const char* who : {"First", "Second"}) {
        EXPECT_EQ(data->subkeys(Hive::LocalMachine, std::string("SOFTWARE\\") + who).size(), size_t{Writes}) << who;
        for (int i = 0; i < Writes; ++i) {
            const RegistryValue* value =
                data->value(Hive::LocalMachine, std::string("SOFTWARE\\") + who + "\\" + std::to_string(i), "n");
            ASSERT_TRUE(value) << who << i;
            EXPECT_EQ(value->text, std::to_string(i));
        }
    }
}

}  // namespace
