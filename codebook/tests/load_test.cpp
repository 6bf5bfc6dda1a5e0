// Loading at attach: the edition, the code-book files with their messages, "SIMALL", and the
// user-dictionary sections. Each scenario loads the library afresh in its own child process.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include <platform/section.h>

#include "hz_index.h"
#include "kodrin_fixture.h"

namespace kodrintest {
namespace {

// No record in minimalCodeBook holds this character, so any code returned for it comes from a user
// dictionary.
constexpr char16_t DictionaryOnly = u'丙';  // in no code book, only in user dictionaries

// Opens only a section that already exists and copies out its mapped view. The result is empty
// when the section is missing or cannot be mapped. size receives the section's own size, which a
// test compares with the view it copied.
std::vector<uint8_t> sectionBytes(std::string_view name, size_t* size = nullptr)
{
    std::optional<platform::NamedSection> section = platform::NamedSection::openExisting(name);
    if (!section) return {};
    std::optional<platform::MappedView> view = section->mapView(platform::MappedView::Mode::ReadOnly);
    if (!view) return {};
    if (size) *size = section->size();
    return {view->data(), view->data() + view->size()};
}

// Opening the section without creating it shows whether a load built it.
bool sectionExists(std::string_view name) { return platform::NamedSection::openExisting(name).has_value(); }

// The codes that the active user dictionary gives a character no code book knows; nullopt when
// the lookup answers 0 without touching matchedLength (the dictionary is off).
std::optional<std::vector<std::string>> dictionaryCodes(const Kodrin& k, char16_t hz)
{
    CodeList codes;
    // -5 marks every output as untouched, so the checks below can see which ones the lookup wrote.
    int32_t matched = -5, count = -5, strokes = -5, structure = -5;
    const uint8_t found = k.FindSrmFromHz(hz, codes.slots, &matched, &count, &strokes, &structure, 0x0801);
    // A return of 0 with matched still at -5 is the "dictionary off" answer. A return of 0 after
    // matched was written yields an empty list instead.
    if (!found && matched == -5) return std::nullopt;
    // A code found only in a user dictionary leaves the stroke and structure outputs unwritten, as
    // these checks require.
    EXPECT_EQ(strokes, -5);
    EXPECT_EQ(structure, -5);
    return codes.texts(found ? count : 0);
}

// Pins the slot indices at the edges of both ranges. 0x9FF0 lies in a range but has no slot, while
// values outside both ranges (0x33FF, 0x9FFF, 0xF900) all share 27632.
TEST(KodrinHzIndex, SlotsOfBothRangesAndNoneElsewhere)
{
    using kodrin::HzIndex;
    EXPECT_EQ(HzIndex(0x3400), 0);
    EXPECT_EQ(HzIndex(0x9FFE), 27646);
    EXPECT_EQ(HzIndex(0x9FF0), kodrin::NoHzIndex);
    EXPECT_EQ(HzIndex(0x9FFF), 27632);
    EXPECT_EQ(HzIndex(0x33FF), 27632);
    EXPECT_EQ(HzIndex(0xF900), 27632);
    EXPECT_EQ(HzIndex(0xE000), 27648);
    EXPECT_EQ(HzIndex(0xF8FF), 34047);
}

// Pairs a code-book file to delete with the exact error text the load must print.
struct MissingFile {
    const char* name;
    const char* message;
};

// Gives each instantiated case the file name in its test name.
void PrintTo(const MissingFile& c, std::ostream* os) { *os << c.name; }

class KodrinMissingFile : public ::testing::TestWithParam<MissingFile> {};

TEST_P(KodrinMissingFile, RefusesToLoadWithItsMessage)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    dir.remove(GetParam().name);
    const testsupport::ChildResult r = dir.run();
    EXPECT_EQ(r.exitCode, LoadRefused);
    // The whole output must be this single error line, so a second message would fail the case.
    EXPECT_EQ(r.output, std::string("ERROR: ") + GetParam().message + "\n");
}

// The cases follow the order in which the load opens the files, which
// OnlyTheFirstFailureInLoadOrderIsReported depends on.
INSTANTIATE_TEST_SUITE_P(
    LoadOrder, KodrinMissingFile,
    ::testing::Values(MissingFile{"simall.dat", "Could not open simall.dat file."},
                      MissingFile{"ncipy.txt", "Could not open ncipy.txt file."},
                      MissingFile{"npy.txt", "Could not open npy.txt file."},
                      MissingFile{"vaxiZi.ntw", "Could not open Zi file."},
                      MissingFile{"ziidx.dat", "Could not open ziidx.dat file."},
                      MissingFile{"zisrm.dat", "Could not open zisrm.dat file."},
                      MissingFile{"ciidx.dat", "Could not open ciidx.dat file."},
                      MissingFile{"cisrm.dat", "Could not open cisrm.dat file."},
                      MissingFile{"vaxiCi.ntw", "Could not open Ci file."},
                      MissingFile{"vaxiCPY.mpy", "Could not open vaxiCPY.mpy file."},
                      MissingFile{"map.txt", "Could not open Map file."}));

// Of the three removed files, ncipy.txt comes first in that order, so its message is the only one
// printed, and the load stops before vaxiZi.ntw and map.txt.
TEST(KodrinLoad, OnlyTheFirstFailureInLoadOrderIsReported)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    dir.remove("vaxiZi.ntw");
    dir.remove("ncipy.txt");
    dir.remove("map.txt");
    const testsupport::ChildResult r = dir.run();
    EXPECT_EQ(r.exitCode, LoadRefused);
    EXPECT_EQ(r.output, "ERROR: Could not open ncipy.txt file.\n");
}

struct BrokenFile {
    const char* name;
    size_t keptBytes;  // the file cut to this length
    const char* message;
};

void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name << "_cut_to_" << c.keptBytes; }

class KodrinBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(KodrinBrokenFile, RefusesToLoadWithItsMessage)
{
    CodeBookDir dir;
    // The files are generated once to get the original bytes. The whole book is then written, and
    // only the chosen file is replaced by a prefix of it.
    const auto files = cb::writeCodeBook(minimalCodeBook());
    dir.write(minimalCodeBook());
    cb::Bytes cut = files.at(GetParam().name);
    // keptBytes is never larger than the generated file here, so resize only truncates.
    cut.resize(GetParam().keptBytes);
    dir.write(GetParam().name, cut);
    const testsupport::ChildResult r = dir.run();
    EXPECT_EQ(r.exitCode, LoadRefused);
    EXPECT_EQ(r.output, std::string("ERROR: ") + GetParam().message + "\n");
}

// Covers empty files and cuts just around BookAreaStart and BookHeaderSize, so a file one byte too
// short is refused as well.
INSTANTIATE_TEST_SUITE_P(
    EmptyOrShort, KodrinBrokenFile,
    ::testing::Values(BrokenFile{"simall.dat", 0, "Could not CreateFileMapping SIMALL."},
                      BrokenFile{"vaxiZi.ntw", 39, "Can not Read Zi file."},
                      BrokenFile{"vaxiZi.ntw", cb::BookAreaStart - 1, "Can not Read Zi file."},
                      BrokenFile{"vaxiZi.ntw", cb::BookAreaStart + 15, "Can not Read Zi file."},
                      BrokenFile{"vaxiCi.ntw", 0, "Could not open Ci file."},
                      BrokenFile{"vaxiCi.ntw", cb::BookHeaderSize, "Could not open Ci file."},
                      BrokenFile{"vaxiCPY.mpy", 0, "Could not open vaxiCPY.mpy file."},
                      BrokenFile{"map.txt", 0, "Could not open Map file."}));

// Without the CurrentVersion key the load is refused yet prints nothing, unlike the code-book
// failures.
TEST(KodrinLoad, UnopenableRegistryKeyRefusesTheLoadWithoutMessage)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    dir.writeRegistry(false, nullptr);
    const testsupport::ChildResult r = dir.run();
    EXPECT_EQ(r.exitCode, LoadRefused);
    EXPECT_EQ(r.output, "");
}

// The minimal book has no character records, so the lookup returns 0 and leaves matched at its
// sentinel.
TEST(KodrinLoad, EmptyTablesLoadAndFindNothing)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        CodeList codes;
        int32_t matched = -5, count = -5, strokes = -5, structure = -5;
        EXPECT_EQ(k.FindSrmFromHz(u'中', codes.slots, &matched, &count, &strokes, &structure, 0x0801), 0);
        EXPECT_EQ(matched, -5);
    });
    EXPECT_CHILD_OK(r);
    EXPECT_EQ(r.output, "");
}

// The edition selects the main user dictionary (and its section), English mode and the validity bit.
struct EditionCase {
    // initDat is the content of init.dat, and nullopt means the file is absent.
    std::optional<cb::Bytes> initDat;
    const char* mainSection;
    std::string_view folder;
    bool traditionalBit;
};

void PrintTo(const EditionCase& c, std::ostream* os)
{
    // The case name is either "none" or the bytes in hex joined by underscores.
    if (!c.initDat) *os << "none";
    else
        for (uint8_t b : *c.initDat) *os << std::hex << static_cast<int>(b) << '_';
}

class KodrinEdition : public ::testing::TestWithParam<EditionCase> {};

TEST_P(KodrinEdition, SelectsDictionarySectionAndValidityBit)
{
    const EditionCase& c = GetParam();
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    // Code 0 is valid only in traditional use, code 1 only in simplified use.
    book.characters.records.push_back(
        {.hanzi = u'中', .codes = {cb::bookCode("5000"), cb::bookCode("6000")}, .validMask = 0b0110});
    dir.write(book);
    // writeCodeBook may produce init.dat, so it is removed first, and each case decides whether it
    // exists.
    dir.remove("init.dat");
    if (c.initDat) dir.write("init.dat", *c.initDat);
    // All three dictionaries exist, so the case checks only which one the edition picks.
    for (std::string_view folder : {SimplifiedFolder, TraditionalFolder, EnglishFolder})
        dir.writeUserDictionary(folder, {{"123456", "x"}});

    const testsupport::ChildResult r = dir.run([&](const Kodrin& k) {
        // Exactly one of the three main sections may exist, the one named for the edition, while
        // VAISO04SELFGBK is expected in every case.
        for (const char* name : {"VAT04SELFGBK", "VAT03SELFGBK", "VAENG04SELFGBK"})
            EXPECT_EQ(sectionExists(name), std::string_view(name) == c.mainSection) << name;
        EXPECT_TRUE(sectionExists("VAISO04SELFGBK"));
        CodeList codes;
        int32_t matched = 0, count = 0, strokes = 0, structure = 0;
        ASSERT_EQ(k.FindSrmFromHz(u'中', codes.slots, &matched, &count, &strokes, &structure, 0x0801), 1);
        // With traditionalBit set only code 0 survives, giving "5000  "; otherwise only "6000  "
        // does.
        EXPECT_EQ(codes.texts(count), std::vector<std::string>{c.traditionalBit ? "5000  " : "6000  "});
    });
    EXPECT_CHILD_OK(r);
}

// The case with no init.dat selects the same dictionary as the third case. The two-byte and
// five-byte files select the same dictionary as the first case.
INSTANTIATE_TEST_SUITE_P(
    InitDat, KodrinEdition,
    ::testing::Values(EditionCase{cb::Bytes{0xA8, 0x03, 0x00, 0x00}, "VAT04SELFGBK", SimplifiedFolder, false},
                      EditionCase{cb::Bytes{0xB6, 0x03, 0x00, 0x00}, "VAT03SELFGBK", TraditionalFolder, true},
                      EditionCase{cb::Bytes{0xE4, 0x04, 0x00, 0x00}, "VAENG04SELFGBK", EnglishFolder, true},
                      EditionCase{std::nullopt, "VAENG04SELFGBK", EnglishFolder, true},
                      EditionCase{cb::Bytes{0xA8, 0x03}, "VAT04SELFGBK", SimplifiedFolder, false},
                      EditionCase{cb::Bytes{0xA8, 0x03, 0x00, 0x00, 0x01}, "VAT04SELFGBK", SimplifiedFolder, false}));

TEST(KodrinLoad, EnglishEditionReadsItsOwnDictionaryInWideForm)
{
    CodeBookDir dir;
    // minimalCodeBook is called with edition 1252, with the English dictionary holding the same
    // character twice, once in wide form and once narrow.
    dir.write(minimalCodeBook(1252));
    std::u16string word(1, DictionaryOnly);
    dir.writeUserDictionary(EnglishFolder, {{"123456", cb::wideWord(word)}, {"654321", cb::narrowWord(word, 936)}});
    const testsupport::ChildResult r = dir.run([](const Kodrin& k) {
        // Only the wide-form entry is found, and its code comes back as "123456" without padding.
        EXPECT_EQ(dictionaryCodes(k, DictionaryOnly), std::vector<std::string>{"123456"});
    });
    EXPECT_CHILD_OK(r);
    EXPECT_EQ(r.output, "");
}

// What keeps a user dictionary off, and what does not: the library loads without a message.
struct DictionaryCase {
    // what names the case in the trace, prepare alters the fresh directory, and on says whether
    // the dictionary code must be found.
    const char* what;
    std::function<void(const CodeBookDir&)> prepare;
    bool on;
};

// The single narrow-form line is written through writeUserDictionary, which also receives trailer.
void writeDictionary(const CodeBookDir& dir, std::string_view trailer = {})
{
    dir.writeUserDictionary(SimplifiedFolder,
                            cb::writeUserDictionary({{"1234", cb::narrowWord(std::u16string(1, DictionaryOnly), 936)}},
                                                    trailer));
}

TEST(KodrinLoad, UserDictionaryIsOffWhenItsFileCannotServe)
{
    const std::vector<DictionaryCase> cases = {
        {"a list with an end", [](const CodeBookDir& dir) { writeDictionary(dir); }, true},
        {"no file", [](const CodeBookDir&) {}, false},
        {"no empty line",
         [](const CodeBookDir& dir) {
             // The line ends in CR LF but no empty line follows, so the list never ends and the
             // dictionary stays off.
             dir.writeUserDictionary(SimplifiedFolder, cb::Bytes{'1', '2', '3', '4', ' ', ' ', 0xB1, 0xFB, '\r', '\n'});
         },
         false},
        {"an empty file", [](const CodeBookDir& dir) { dir.writeUserDictionary(SimplifiedFolder, cb::Bytes{}); }, false},
        {"a folder in the file's place",
         [](const CodeBookDir& dir) { std::filesystem::create_directories(dir.userDictionaryPath(SimplifiedFolder)); },
         false},
        {"no ProgramFilesDir",
         [](const CodeBookDir& dir) {
             writeDictionary(dir);
             // The CurrentVersion key remains, but its ProgramFilesDir value is dropped.
             dir.writeRegistry(true, nullptr);
         },
         false},
        {"a ProgramFilesDir without a drive",
         [](const CodeBookDir& dir) {
             writeDictionary(dir);
             const std::string noDrive = "Program Files";
             dir.writeRegistry(true, &noDrive);
         },
         false},
        {"a ProgramFilesDir too long to read",
         [](const CodeBookDir& dir) {
             writeDictionary(dir);
             // 303 characters: "C:\" followed by 300 letters.
             const std::string tooLong = "C:\\" + std::string(300, 'p');
             dir.writeRegistry(true, &tooLong);
         },
         false},
    };
    for (const DictionaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own directory and child, so no section or file carries over between
        // cases.
        CodeBookDir dir;
        dir.write(minimalCodeBook());
        c.prepare(dir);
        const testsupport::ChildResult r = dir.run([&](const Kodrin& k) {
            const auto codes = dictionaryCodes(k, DictionaryOnly);
            // The code "1234" comes back padded to "1234  ".
            if (c.on) EXPECT_EQ(codes, std::vector<std::string>{"1234  "});
            else EXPECT_EQ(codes, std::nullopt);
        });
        EXPECT_CHILD_OK(r);
        EXPECT_EQ(r.output, "");
    }
}

TEST(KodrinLoad, ReadOnlyUserDictionaryIsOff)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    writeDictionary(dir);
    const std::string path = dir.userDictionaryPath(SimplifiedFolder);
    chmod(path.c_str(), 0444);
    // Some users, such as root, can write despite mode 0444, and the case then cannot show
    // anything, so it is skipped.
    if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write read-only files";
    const testsupport::ChildResult r =
        dir.run([](const Kodrin& k) { EXPECT_EQ(dictionaryCodes(k, DictionaryOnly), std::nullopt); });
    EXPECT_CHILD_OK(r);
    EXPECT_EQ(r.output, "");
}

TEST(KodrinLoad, SectionHoldsTheListUpToItsEndThenZeros)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    // 1,000 bytes whose first CR LF CR LF occupies bytes 596 to 599; a lone CR LF before it
    // ends nothing, a second CR LF CR LF behind it is never reached.
    cb::Bytes file(1000, 'a');
    // 596 to 599 form the first CR LF CR LF, so the list ends at byte 599 and 600 bytes are kept.
    // The CR LF at 100 stands alone, and 700 to 703 lie behind the end.
    for (size_t at : {100, 596, 598, 700, 702}) {
        file[at] = '\r';
        file[at + 1] = '\n';
    }
    dir.writeUserDictionary(SimplifiedFolder, file);

    const testsupport::ChildResult r = dir.run([&](const Kodrin&) {
        for (const char* name : {"VAT04SELFGBK", "VAISO04SELFGBK"}) {
            SCOPED_TRACE(name);
            size_t size = 0;
            const std::vector<uint8_t> bytes = sectionBytes(name, &size);
            // Both sections have this size whatever the file holds, and every byte after the 600
            // copied ones must be zero.
            EXPECT_EQ(size, 10840u);
            ASSERT_GE(bytes.size(), 10840u);
            EXPECT_TRUE(std::equal(file.begin(), file.begin() + 600, bytes.begin()));
            EXPECT_TRUE(std::all_of(bytes.begin() + 600, bytes.begin() + 10840, [](uint8_t b) { return b == 0; }));
        }
    });
    EXPECT_CHILD_OK(r);
}

// A second process finds the user-dictionary section that the first one built and uses it as
// it is, without reading the file; "SIMALL" it always rewrites from its own simall.dat.
TEST(KodrinLoad, SecondProcessUsesTheExistingSections)
{
    CodeBookDir dir;
    cb::CodeBook book = minimalCodeBook();
    // The marker "first" lets the test see whether SIMALL still holds the first process's data.
    book.simall = cb::Bytes{'f', 'i', 'r', 's', 't'};
    dir.write(book);
    writeDictionary(dir);

    const std::string path = dir.path();
    const testsupport::ChildResult r = testsupport::runInChild(
        [&] {
            useFixtureEnvironment(path);
            // loaded carries the first process's load result, and done keeps it alive until the
            // second load has finished, so its sections still exist then.
            int loaded[2], done[2];
            if (pipe(loaded) != 0 || pipe(done) != 0) return 10;
            const pid_t first = fork();
            if (first == 0) {
                Kodrin k;
                const char answer = loadKodrin(k) ? 'y' : 'n';
                (void)!write(loaded[1], &answer, 1);
                char ignored;
                (void)!read(done[0], &ignored, 1);
                // _exit leaves the forked copy without running the test framework's exit handlers
                // a second time.
                _exit(0);
            }
            char answer = 'n';
            (void)!read(loaded[0], &answer, 1);
            EXPECT_EQ(answer, 'y');

            // What the first process read is gone; the second one must not need it.
            testsupport::writeFile(path + "/simall.dat", "again");
            dir.writeUserDictionary(SimplifiedFolder, {{"999999", gbk("丙")}});
            Kodrin k;
            EXPECT_TRUE(loadKodrin(k));
            // The lookup is skipped when the load failed and the export is still null.
            if (k.FindSrmFromHz) {
                EXPECT_EQ(dictionaryCodes(k, DictionaryOnly), std::vector<std::string>{"1234  "});
            }
            const std::vector<uint8_t> simall = sectionBytes("SIMALL");
            EXPECT_EQ(std::string(simall.begin(), simall.end()), "again");

            (void)!write(done[1], "x", 1);
            int status = 0;
            // Reaps the first process once it has been released through done.
            waitpid(first, &status, 0);
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        path);
    EXPECT_CHILD_OK(r);
}

TEST(KodrinLoad, ExistingSectionIsUsedUnchanged)
{
    CodeBookDir dir;
    dir.write(minimalCodeBook());
    writeDictionary(dir);
    const cb::Bytes list = cb::writeUserDictionary({{"777777", gbk("丙")}});
    const testsupport::ChildResult r = testsupport::runInChild(
        [&] {
            useFixtureEnvironment(dir.path());
            // The section is created and filled before the load and held open, so the library
            // finds it already there and does not build it from ZDYGBK.TXT.
            std::optional<platform::NamedSection> held = platform::NamedSection::createOrOpen("VAT04SELFGBK", 4096);
            std::optional<platform::MappedView> view = held->mapView(platform::MappedView::Mode::ReadWrite);
            std::copy(list.begin(), list.end(), view->data());
            Kodrin k;
            EXPECT_TRUE(loadKodrin(k));
            if (k.FindSrmFromHz) {
                // "777777" comes from the list copied into the section, not from the "1234" line
                // in the file.
                EXPECT_EQ(dictionaryCodes(k, DictionaryOnly), std::vector<std::string>{"777777"});
            }
            // The load leaves the section's bytes exactly as they were written.
            EXPECT_TRUE(std::equal(list.begin(), list.end(), view->data()));
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        dir.path());
    EXPECT_CHILD_OK(r);
}

}  // namespace
}  // namespace kodrintest
