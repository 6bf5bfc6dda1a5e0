#pragma once
// A working directory with a code book, a registry store and a C: drive for the user
// dictionaries, and scenarios that load the staged library afresh in a child process.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <kodrin.h>

#include "codebook/codebook_writers.h"
#include "testsupport.h"

namespace kodrintest {

namespace cb = zuvdata::codebook;

// The exports, bound by name.
struct Kodrin {
    KodrinFindSrmFromHz* FindSrmFromHz = nullptr;
    KodrinFindSrmFromCi* FindSrmFromCi = nullptr;
    KodrinFindHz* FindHz = nullptr;
    KodrinFindHzNoPY* FindHzNoPY = nullptr;
    KodrinPYCode* PYCode = nullptr;
    KodrinSetTradion* setTradion = nullptr;
};

// The child's answer when the library refused to load.
inline constexpr int LoadRefused = 3;

// User-dictionary folders under "\vaxi" of the program-files drive.
inline constexpr std::string_view SimplifiedFolder = "ZUV2009_CHS";
inline constexpr std::string_view TraditionalFolder = "ZUV2009_CHT";
inline constexpr std::string_view EnglishFolder = "2006ENG";

class CodeBookDir {
public:
    // Writes a registry store with "ProgramFilesDir" = "C:\Program Files".
    CodeBookDir();

    const std::string& path() const { return dir_.path(); }
    std::string file(std::string_view name) const { return dir_.file(name); }

    void write(const cb::CodeBook& book) const;
    void write(std::string_view name, const cb::Bytes& bytes) const { dir_.write(name, bytes); }
    void remove(std::string_view name) const;
    // ZDYGBK.TXT in "\vaxi\<folder>" of drive C:.
    std::string userDictionaryPath(std::string_view folder) const;
    void writeUserDictionary(std::string_view folder, const cb::Bytes& bytes) const;
    void writeUserDictionary(std::string_view folder, const std::vector<cb::ZdyLine>& lines) const;
    // The registry store: with the CurrentVersion key or without, with this ProgramFilesDir or none.
    void writeRegistry(bool withKey, const std::string* programFilesDir) const;

    // Loads the library in a fresh child (working directory here) and runs body there; the
    // child answers 0, 1 when a test expectation failed in it, or LoadRefused when the library
    // did not load.
    testsupport::ChildResult run(const std::function<void(const Kodrin&)>& body = {}) const;

private:
    testsupport::TempDir dir_;
};

// In a child: points the registry store and drive C: at dir (what run does before loading).
void useFixtureEnvironment(const std::string& dir);
// In a child: loads the library and binds its exports; false when it refused to load.
bool loadKodrin(Kodrin& kodrin);

// A code slot list with sentinel slots, and its filled slots as strings.
struct CodeList {
    CodeSlot slots[MaxCodeSlots + 2];
    CodeList();
    std::vector<std::string> texts(int32_t count) const;
    bool sentinelsIntact() const;  // the slots behind MaxCodeSlots
};

// A code book that loads: map.txt with the initials and some toned finals, one syllable table,
// and no characters or words; tests add what they need.
cb::CodeBook minimalCodeBook(uint32_t edition = 936);

// GBK text of UTF-8 (for readings and narrow words).
std::string gbk(std::string_view utf8);

#define EXPECT_CHILD_OK(result) EXPECT_EQ((result).exitCode, 0) << (result).output

}  // namespace kodrintest
