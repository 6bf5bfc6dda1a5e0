#pragma once
// The dictionary view's data files, loaded once at start-up and held for the run: the character
// list records, the result page's head, the English files (held, never read), the dictionary
// records and entries, and the list of characters that have a picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/file.h>
#include <platform/mapping.h>

namespace dictionary {

inline constexpr size_t MaxZdRecords = 4653;

// One character of zd.dat, as the file lays it out (little-endian, like the host).
struct ZdRecord {
    char16_t zdChar;
    uint8_t entryCount;
    uint8_t strokeCount;
    char16_t radical;
    uint16_t structureKind;
    uint32_t entryOffset;  // in 16-bit units from the start of yx.dat
};
static_assert(sizeof(ZdRecord) == 12);

// One character of tif.idx that has a picture.
struct TifRecord {
    char16_t pictureChar;
    char16_t nameEnd;
    uint16_t reserved;
};
static_assert(sizeof(TifRecord) == 6);

struct DictionaryData {
    std::vector<uint8_t> listRecords;  // jtzi0.txt whole
    std::u16string_view PageHead;      // inside the view of htmlhead.txt; empty when not loaded
    std::u16string ExeDir;             // the program's folder as the page refers to it
    std::array<ZdRecord, MaxZdRecords> ZdTable{};
    std::optional<std::vector<char16_t>> YxImage;  // yx.dat whole, in 16-bit units
    std::vector<TifRecord> TifList;
    size_t TifCount() const { return TifList.size(); }

    // Held open or mapped for the run.
    std::vector<platform::File> openFiles;
    std::vector<platform::MappedView> views;
};

// What the start-up reports when a file fails: the box text (caption "ERROR").
using LoadError = std::u16string;

// Opens and reads jtzi0.txt into data.listRecords.
std::optional<LoadError> loadCharacterList(DictionaryData& data);

// Maps htmlhead.txt and the three English files, then reads zd.dat, yx.dat and tif.idx, in
// this order; stops at the first file that fails. exeDir becomes data.ExeDir once the English
// files are in place.
std::optional<LoadError> loadDataFiles(DictionaryData& data, std::u16string exeDir);

// The scheme and host of the addresses through which the result page loads the program's files.
inline constexpr char ProgramFolderScheme[] = "zuvdex";
inline constexpr char ProgramFolderHost[] = "program";

// The program's folder in the form the result page loads files from: "zuvdex://program" and the
// folder's absolute path, escaped, with a trailing "/" ("\" after it reads as "/" as well).
std::u16string pageExeDir(std::string_view programHostDir);

}  // namespace dictionary
