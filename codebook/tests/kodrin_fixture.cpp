/*
 * Builds the on-disk fixture that each library scenario runs against: a temporary directory with
 * the code-book files, a serialized registry store and a drive_c tree for user dictionaries.
 * CodeBookDir writes those files in the parent process. run then hands a lambda to
 * testsupport::runInChild, which points the environment at the directory, loads the library, binds
 * its exports and calls the test body. The constructor already writes a registry store, and every
 * writeRegistry call rewrites the whole file. CodeList fills all its slots with '#', so a write
 * past the slots the library may use shows in the sentinel slots.
 */
#include "kodrin_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <platform/loader.h>
#include <platform/registry.h>

namespace kodrintest {

namespace {

// The key is created under LocalMachine by writeRegistry, and the ProgramFilesDir value is stored
// beneath it.
constexpr const char* CurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

template <typename Fn>
void bind(platform::ModuleHandle module, const char* name, Fn*& to)
{
    // Fn is deduced from the Kodrin field passed as to, so each export is cast to exactly the
    // pointer type of the field it fills.
    to = reinterpret_cast<Fn*>(platform::getProcAddress(module, name));
}

}  // namespace

CodeBookDir::CodeBookDir()
{
    const std::string programFiles = "C:\\Program Files";
    // Tests that need another registry state call writeRegistry again, which replaces this file.
    writeRegistry(true, &programFiles);
}

void CodeBookDir::write(const cb::CodeBook& book) const
{
    // writeCodeBook yields file names paired with their bytes, and each one lands at the top level
    // of the directory.
    for (const auto& [name, bytes] : cb::writeCodeBook(book)) dir_.write(name, bytes);
}

void CodeBookDir::remove(std::string_view name) const { std::filesystem::remove(dir_.file(name)); }

std::string CodeBookDir::userDictionaryPath(std::string_view folder) const
{
    // drive_c is the directory that useFixtureEnvironment exports as ZUV_DRIVE_C, so with the
    // default ProgramFilesDir the library sees this file on drive C:.
    return dir_.file("drive_c/vaxi/" + std::string(folder) + "/ZDYGBK.TXT");
}

void CodeBookDir::writeUserDictionary(std::string_view folder, const cb::Bytes& bytes) const
{
    testsupport::writeFile(userDictionaryPath(folder), bytes);
}

void CodeBookDir::writeUserDictionary(std::string_view folder, const std::vector<cb::ZdyLine>& lines) const
{
    writeUserDictionary(folder, cb::writeUserDictionary(lines));
}

void CodeBookDir::writeRegistry(bool withKey, const std::string* programFilesDir) const
{
    platform::RegistryData data;
    // With withKey false the store is written empty, and programFilesDir is ignored because the
    // value needs its key.
    if (withKey) data.createKey(platform::Hive::LocalMachine, CurrentVersionKey);
    if (withKey && programFilesDir)
        data.setValue(platform::Hive::LocalMachine, CurrentVersionKey, "ProgramFilesDir",
                      platform::RegistryValue::string(*programFilesDir));
    // Every call overwrites registry.reg, so only the last call's state is what the child reads.
    dir_.write("registry.reg", data.serialize());
}

testsupport::ChildResult CodeBookDir::run(const std::function<void(const Kodrin&)>& body) const
{
    // The path is copied before the child lambda captures it by reference.
    const std::string dir = path();
    return testsupport::runInChild(
        [&] {
            useFixtureEnvironment(dir);
            Kodrin kodrin;
            // LoadRefused differs from 0 and 1, so the parent can tell a refused load from a
            // passing or failing body.
            if (!loadKodrin(kodrin)) return LoadRefused;
            if (body) body(kodrin);
            // Failures recorded in the child reach the parent only through this exit code and the
            // captured output.
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        dir);
}

void useFixtureEnvironment(const std::string& dir)
{
    // The third argument 1 overwrites any inherited value, so the library reads this fixture's
    // store and not an earlier one.
    setenv("ZUV_REGISTRY", (dir + "/registry.reg").c_str(), 1);
    setenv("ZUV_DRIVE_C", (dir + "/drive_c").c_str(), 1);
}

bool loadKodrin(Kodrin& kodrin)
{
    const platform::ModuleHandle module = platform::loadLibrary("Kodrin.dll");
    // On refusal the Kodrin fields keep their null defaults.
    if (!module) return false;
    bind(module, "FindSrmFromHz", kodrin.FindSrmFromHz);
    bind(module, "FindSrmFromCi", kodrin.FindSrmFromCi);
    bind(module, "FindHz", kodrin.FindHz);
    bind(module, "FindHzNoPY", kodrin.FindHzNoPY);
    bind(module, "PYCode", kodrin.PYCode);
    bind(module, "setTradion", kodrin.setTradion);
    return true;
}

// The memset covers the sentinel slots as well, and sentinelsIntact later checks them for anything
// but '#'.
CodeList::CodeList() { std::memset(slots, '#', sizeof slots); }

std::vector<std::string> CodeList::texts(int32_t count) const
{
    std::vector<std::string> out;
    // Each string holds the whole slot, padding included, and the bound stops a count larger than
    // the array from reading past it.
    for (int32_t i = 0; i < count && i < MaxCodeSlots + 2; ++i) out.emplace_back(slots[i].text, sizeof(CodeSlot));
    return out;
}

bool CodeList::sentinelsIntact() const
{
    // Only the two sentinel slots behind MaxCodeSlots are checked.
    for (int i = MaxCodeSlots; i < MaxCodeSlots + 2; ++i)
        for (char c : slots[i].text)
            if (c != '#') return false;
    return true;
}

std::string gbk(std::string_view utf8) { return cb::gbk(utf8); }

cb::CodeBook minimalCodeBook(uint32_t edition)
{
    cb::CodeBook book;
    book.edition = edition;
    for (const char* initial : {"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "zh", "ch",
                                "sh", "r", "z", "c", "s", "y", "w"})
        book.initials.push_back(initial);
    // The initials stay ASCII, while the finals and syllables are converted to GBK because they
    // carry toned vowels.
    for (const char* final : {"ōng", "uó", "íng", "éi", "ěi", "én", "áng", "ǎ"}) book.finals.push_back(gbk(final));
    for (const char* syllable : {"zhōng", "guó", "xíng", "wěi", "rén"}) book.syllables.push_back(gbk(syllable));
    return book;
}

}  // namespace kodrintest
