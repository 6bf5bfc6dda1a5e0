// The staged sample data set (ZUV_STAGE), as the libraries read it: the codes, pinyin, corner
// search and sounds that the content rules give.
#include <gtest/gtest.h>
#include <kodrin.h>
#include <platform/codepage.h>
#include <platform/loader.h>
#include <platform/paths.h>
#include <platform/registry.h>
#include <pronounce.h>
#include <testsupport.h>

#include "stage_environment.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The staged sample installation comes from testsupport; every test here reads from it.
std::string stage() { return testsupport::stageDir(); }

// Little-endian readers. at() throws instead of reading past the end of a short file.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | uint32_t(u16(b, at + 2)) << 16; }

// Looks up an exported function and casts it to the signature F. Callers assert that the result is
// non-null before calling it.
template <typename F>
F* bind(platform::ModuleHandle module, const char* name)
{
    return reinterpret_cast<F*>(platform::getProcAddress(module, name));
}

std::vector<std::string> slots(const CodeSlot* codes, int32_t count)
{
    std::vector<std::string> out;
    // Each slot is taken as exactly 6 characters, so a four-digit code keeps its padding: "3040"
    // becomes "3040  ".
    for (int32_t i = 0; i < count; ++i) out.emplace_back(codes[i].text, 6);
    return out;
}

// Runs body in a child inside the stage; a failed expectation there fails the child.
void inStage(const std::function<void()>& body)
{
    // The body runs in a child process, so whatever useSampleStage sets up, and any library the
    // body loads, stays out of this test process. The child exits with 2 if the stage cannot be
    // used and with 1 if any expectation failed.
    testsupport::ChildResult r = testsupport::runInChild(
        [&] {  // the libraries find the sample installation as the program in the stage would
            if (!zuvdata::useSampleStage(stage())) return 2;
            body();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
    // The child's output is shown on failure, since its failed expectations are not reported in
    // this process.
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace

TEST(SampleDataSet, StageHoldsEveryFileAndTheInstallationsRegistry)
{
    for (const char* name : {"init.dat", "simall.dat", "vaxiZi.ntw", "ziidx.dat", "zisrm.dat", "ciidx.dat", "cisrm.dat",
                             "vaxiCi.ntw", "vaxiCPY.mpy", "ncipy.txt", "npy.txt", "map.txt", "pingdu.dat", "jtzi0.txt",
                             "zd.dat", "yx.dat", "tif.idx", "htmlhead.txt", "sound.gif", "english.dat", "engHZ.idx",
                             "engCI.idx", "data/py.idx", "data/py.wav", "data/hz1py.txt",
                             "drive_c/vaxi/ZUV2009_CHS/ZDYGBK.TXT"})
        EXPECT_GT(std::filesystem::file_size(stage() + "/" + name), 0u) << name;
    // These are the same four bytes the output test expects from the small model, so init.dat does
    // not depend on the model's size.
    EXPECT_EQ(testsupport::readFile(stage() + "/init.dat"), (std::vector<uint8_t>{0xA8, 0x03, 0, 0}));
    EXPECT_EQ(std::filesystem::file_size(stage() + "/pingdu.dat"), 83608u);
    // 4653 characters of 12-byte zd.dat records.
    EXPECT_EQ(std::filesystem::file_size(stage() + "/zd.dat"), 4653u * 12);
    // This is a lower bound here, while the small model's file is exactly this size.
    EXPECT_GE(std::filesystem::file_size(stage() + "/ncipy.txt"), 145463u * 36);
    std::vector<uint8_t> head = testsupport::readFile(stage() + "/htmlhead.txt");
    // htmlhead.txt starts with the UTF-16 little-endian byte-order mark FF FE.
    EXPECT_EQ(head[0], 0xFF);
    EXPECT_EQ(head[1], 0xFE);

    // every listed picture is there
    std::vector<uint8_t> tif = testsupport::readFile(stage() + "/tif.idx");
    // tif.idx holds 6-byte records with the character in the first two bytes.
    EXPECT_GT(tif.size() / 6, 4000u);
    for (size_t at = 0; at + 6 <= tif.size(); at += 6) {
        // A picture's file name is the character in UTF-8 plus ".gif", for example "学.gif".
        std::string name = platform::utf16ToUtf8(std::u16string(1, static_cast<char16_t>(u16(tif, at)))) + ".gif";
        ASSERT_TRUE(std::filesystem::exists(stage() + "/tif/" + name)) << name;
    }

    setenv("ZUV_REGISTRY", (stage() + "/registry.reg").c_str(), 1);
    auto programFiles = platform::registry::queryString(platform::Hive::LocalMachine,
                                                        R"(SOFTWARE\Microsoft\Windows\CurrentVersion)", "ProgramFilesDir", 256);
    auto location = platform::registry::queryString(
        platform::Hive::LocalMachine,
        R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{F7519BE3-DDEC-40AB-AF61-2B0D760EF7D7})", "InstallLocation", 500);
    unsetenv("ZUV_REGISTRY");
    EXPECT_EQ(programFiles, R"(C:\Program Files)");
    // The path is canonicalised before comparing, since the registry holds the resolved stage path
    // even when the stage directory is given relatively or through a link.
    EXPECT_EQ(location, platform::toWindowsPath(std::filesystem::canonical(stage()).string()));
}

TEST(SampleDataSet, KodrinAnswersCharactersAndWordsByTheRules)
{
    inStage([] {
        platform::ModuleHandle kodrin = platform::loadLibrary("Kodrin.dll");
        ASSERT_TRUE(kodrin);
        auto* findHz = bind<KodrinFindSrmFromHz>(kodrin, "FindSrmFromHz");
        auto* findCi = bind<KodrinFindSrmFromCi>(kodrin, "FindSrmFromCi");
        auto* pyCode = bind<KodrinPYCode>(kodrin, "PYCode");
        ASSERT_TRUE(findHz && findCi && pyCode);
        CodeSlot codes[MaxCodeSlots];
        int32_t matched = 0, count = 0, strokes = 0, structure = 0;

        // 字: four-corner code 3040, no prefix of it is 字's; 6 strokes; radical 子 beside
        ASSERT_EQ(findHz(u'字', codes, &matched, &count, &strokes, &structure, 0x0801), 1);
        // Only 字's full code is listed, padded to six characters.
        EXPECT_EQ(slots(codes, count), std::vector<std::string>{"3040  "});
        EXPECT_EQ(strokes, 6);
        EXPECT_EQ(structure, 0x21);

        // 学: codes 3240 and 9040, and every prefix of both as its short code (the most
        // frequent simplified character with them), in the code-slot order
        ASSERT_EQ(findHz(u'学', codes, &matched, &count, &strokes, &structure, 0x0801), 1);
        // Each short code is a prefix of a full code followed by J: 3240 gives 3J, 32J and 324J.
        // The list is checked exactly in the order the slots come back: shorter prefixes first,
        // and 9040's codes before 3240's at each length.
        EXPECT_EQ(slots(codes, count), (std::vector<std::string>{"3J    ", "9J    ", "32J   ", "90J   ", "904J  ",
                                                                 "324J  ", "9040  ", "3240  "}));
        EXPECT_EQ(strokes, 8);

        // 学习: the first three corners of each character, for each of 学's codes
        char16_t text[16] = u"学习";
        // The call matches both characters of the word.
        ASSERT_EQ(findCi(text, codes, &matched, &count), 1);
        EXPECT_EQ(matched, 2);
        // A word code is the first three corners of each character. 学's 904 with 习's 171 gives
        // 904171, and 学's 324 gives 324171.
        EXPECT_EQ(slots(codes, count), (std::vector<std::string>{"904171", "324171"}));
        char pinyin[64] = {};
        // The tone-marked pinyin comes back in GBK, each syllable followed by a space, in a buffer
        // large enough for the two syllables.
        pyCode(text, pinyin);
        EXPECT_EQ(platform::utf16ToUtf8(platform::toUtf16(pinyin, platform::CodePageGbk)), "xué xí ");
    });
}

TEST(SampleDataSet, EveryListedCharacterIsInTheCodeBookWithItsCode)
{
    inStage([] {
        platform::ModuleHandle kodrin = platform::loadLibrary("Kodrin.dll");
        ASSERT_TRUE(kodrin);
        auto* findHz = bind<KodrinFindSrmFromHz>(kodrin, "FindSrmFromHz");
        // A relative path, read from the directory the child runs in after useSampleStage.
        std::vector<uint8_t> list = testsupport::readFile("jtzi0.txt");
        ASSERT_GT(list.size() / 8, 6000u);
        std::string previous;
        for (size_t at = 0; at + 8 <= list.size(); at += 8) {
            // The code takes up to the first 5 bytes of a record and the GBK character the 3 bytes
            // from offset 5. Each is cut at its NUL.
            std::string code(reinterpret_cast<const char*>(&list[at]), strnlen(reinterpret_cast<const char*>(&list[at]), 5));
            std::string gbk(reinterpret_cast<const char*>(&list[at + 5]), strnlen(reinterpret_cast<const char*>(&list[at + 5]), 3));
            std::u16string hz = platform::toUtf16(gbk, platform::CodePageGbk);
            // Each GBK field must decode to exactly one UTF-16 unit.
            ASSERT_EQ(hz.size(), 1u) << at;
            // Plain string comparison: each code must be no smaller than the one before it.
            EXPECT_LE(previous, code) << "the list is in code order";
            previous = code;
            CodeSlot codes[MaxCodeSlots];
            int32_t matched = 0, count = 0, strokes = 0, structure = 0;
            ASSERT_EQ(findHz(hz[0], codes, &matched, &count, &strokes, &structure, 0x0801), 1) << code;
            std::vector<std::string> got = slots(codes, count);
            // The list's code, padded with two spaces, must be one of the character's slots. This
            // matches only four-digit codes.
            EXPECT_NE(std::find(got.begin(), got.end(), code + "  "), got.end()) << code;
        }
    });
}

namespace {

// The code book as the corner search walks it: each record's character, flags and codes.
struct BookRecord {
    char16_t hanzi;
    uint16_t flags;
    std::vector<uint16_t> codes;
};

std::vector<BookRecord> readCharacterBook(const std::vector<uint8_t>& book)
{
    // The character area starts at the sum of the header's 32-bit values at 12 and 32, and its
    // length is at 36. Records begin 16 bytes into the area.
    size_t area = u32(book, 12) + u32(book, 32);
    size_t end = area + u32(book, 36);
    std::vector<BookRecord> records;
    for (size_t at = area + 16; at + 5 < end;) {
        // Each record starts with its byte length, which is also the step to the next record. The
        // character is at +2, the flags at +14 and the codes from +16.
        uint16_t length = u16(book, at);
        uint16_t flags = u16(book, at + 14);
        // When flag 0x4000 is set, the record's last two units are not codes. For example, a
        // 24-byte record holds (24 − 16) / 2 = 4 codes, or 2 codes with the flag set.
        size_t n = (length - 16) / 2 - ((flags & 0x4000) ? 2 : 0);
        BookRecord r{static_cast<char16_t>(u16(book, at + 2)), flags, {}};
        for (size_t i = 0; i < n; ++i) r.codes.push_back(u16(book, at + 16 + 2 * i));
        records.push_back(r);
        at += length;
    }
    return records;
}

// The code order's key of a code: corner 1 + 1, then each further digit + 1, closed up.
std::string codeKey(uint16_t code)
{
    // The first corner is the low nibble. A nibble of 0xF marks a missing corner and is skipped.
    // For example, 0x0403 gives the bytes 4, 1, 5, 1, while 0xFFF3 gives just 4 followed by NULs,
    // so a partial code sorts before the full codes that share its first corner.
    std::string key(1, static_cast<char>((code & 0xF) + 1));
    for (int corner = 1; corner < 4; ++corner) {
        int digit = (code >> (4 * corner)) & 0xF;
        if (digit != 0xF) key += static_cast<char>(digit + 1);
    }
    key.resize(4, '\0');
    return key;
}

// The callback is a plain function with no context argument, so the hits it receives are kept in
// this global.
std::vector<char16_t> lastHits;
uint8_t keepHits(const FindHzResult* list)
{
    // The callback receives the hit count in list[0], followed by that many characters.
    lastHits.assign(list + 1, list + 1 + list[0]);
    return 0;
}

}  // namespace

TEST(SampleDataSet, FindHzWithOneCornerListsTheSimplifiedCharactersInCodeOrder)
{
    inStage([] {
        platform::ModuleHandle kodrin = platform::loadLibrary("Kodrin.dll");
        ASSERT_TRUE(kodrin);
        auto* findHz = bind<KodrinFindHz>(kodrin, "FindHz");
        ASSERT_TRUE(findHz);
        const char digits[4] = {'3', 0, 0, 0};
        // A search on one corner digit, 3. Every hit is gathered by keepHits, and n is the number
        // of matches.
        int32_t n = findHz(digits, 0x000F, 1, MatchAny, 0, 0x0801, keepHits);

        // what the code book holds: simplified records (set bit 0x0001) from U+4E00 with a full
        // code whose first corner is 3; the first such code of each places it
        std::map<char16_t, std::string> keys;
        for (const BookRecord& r : readCharacterBook(testsupport::readFile("vaxiZi.ntw"))) {
            // Only records from U+4E00 to U+F900 with bit 0x0001 set are counted.
            if (r.hanzi < 0x4E00 || r.hanzi > 0xF900 || !(r.flags & 0x0001)) continue;
            for (uint16_t code : r.codes)
                if ((code >> 12) != 0xE && (code & 0xF) == 3) {
                    // Only the first qualifying code places a character. Codes with a top nibble
                    // of 0xE are passed over, and emplace keeps the first entry if a character
                    // turns up in more than one record.
                    keys.emplace(r.hanzi, codeKey(code));
                    break;
                }
        }
        ASSERT_GT(n, 300);
        // Every expected character is found and none extra, and the order check below allows equal
        // keys.
        EXPECT_EQ(static_cast<size_t>(n), keys.size());
        ASSERT_EQ(lastHits.size(), static_cast<size_t>(n));
        for (size_t i = 0; i < lastHits.size(); ++i) {
            ASSERT_TRUE(keys.count(lastHits[i])) << i;
            if (i > 0) {
                EXPECT_LE(keys[lastHits[i - 1]], keys[lastHits[i]]) << i;
            }
        }
        EXPECT_NE(std::find(lastHits.begin(), lastHits.end(), u'字'), lastHits.end());
        EXPECT_EQ(std::find(lastHits.begin(), lastHits.end(), u'學'), lastHits.end());  // traditional only
    });
}

TEST(SampleDataSet, PronounceStringPlaysASyllableAndACharacter)
{
    testsupport::TempDir dir;
    const std::string device = dir.file("device.raw");
    inStage([&] {
        // Audio goes to a raw file through SDL's disk driver. The variable is set inside the
        // child, so this process keeps its own audio settings.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
        platform::ModuleHandle pronounce = platform::loadLibrary("Pronounce.dll");
        ASSERT_TRUE(pronounce);
        auto* pronounceString = bind<PronouncePronounceString>(pronounce, "PronounceString");
        ASSERT_TRUE(pronounceString);
        // A string that starts with a NUL byte followed by a syllable returns 1 for a sound the
        // data has (xue2) and 0 for one it lacks (xue9).
        char probe[] = "\0xue2";
        EXPECT_EQ(pronounceString(probe), 1);
        char missing[] = "\0xue9";
        EXPECT_EQ(pronounceString(missing), 0);
        char syllable[8] = "xue2";
        EXPECT_EQ(pronounceString(syllable), 1);
        // The wait gives each sound time to reach the device file before the next call or before
        // the child exits.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // A character is passed as its NUL-terminated GBK bytes.
        std::string xue = platform::fromUtf16(u"学", platform::CodePageGbk);
        std::vector<char> character(xue.begin(), xue.end());
        character.push_back(0);
        EXPECT_EQ(pronounceString(character.data()), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    });
    ASSERT_TRUE(std::filesystem::exists(device));
    std::vector<uint8_t> played = testsupport::readFile(device);
    // Any non-zero byte in the device file shows that something was played.
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](uint8_t b) { return b != 0; }));
}
