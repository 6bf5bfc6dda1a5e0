#pragma once
// The characters of the sample code book: their codes, readings, strokes, structures,
// character-set bits and frequency, by the content rules of the README's "Data" section.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/pinyin.h"
#include "sources/cedict.h"
#include "sources/unihan.h"

namespace zuvdata {

// Character-set bits of a code-book record (the corner search matches the low six against the
// query's set bits) and the bits that steer alternate records.
enum CharacterFlag : uint16_t {
    SetGb2312 = 0x0001,        // simplified use: GB 2312
    SetGbkOther = 0x0002,      // other characters of GBK that are not traditional-only
    SetBig5 = 0x0004,          // traditional use: Big5
    SetOther = 0x0008,         // in none of these sets
    SimplifiedOnly = 0x0010,   // a simplified form of another character: no traditional use
    SimplifiedRecordFirst = 0x0040,  // the first of two records is the simplified use
    KeepForSimplified = 0x0080,      // the corner search keeps this record for a simplified query
};

struct Character {
    char16_t unit = 0;
    uint8_t strokes = 0;
    uint8_t structure = 0;  // StructureCode
    int radical = 0;
    bool simplifiedRadical = false;
    int residualStrokes = 0;
    std::optional<Syllable> reading;           // its own reading (the PRC one)
    std::optional<Syllable> alternateReading;  // the Taiwan reading where it differs
    std::vector<std::string> codes;            // full codes, four digits each
    std::vector<std::string> shortCodes;       // one to three digits each
    uint16_t setBits = 0;
    bool inGb2312 = false;
    bool inBig5 = false;
    bool traditionalOnly = false;
    std::vector<char16_t> traditionalForms;    // traditional forms other than itself
    std::string definition;                    // Unihan's
    uint32_t frequency = 0;             // frequencyScore of its simplified use
    uint32_t traditionalFrequency = 0;  // ... of its traditional use
    uint32_t wordCount = 0;             // CC-CEDICT entries whose simplified form holds it
};

using Characters = std::map<char16_t, Character>;

Characters buildCharacters(const Unihan& unihan, const std::vector<CedictEntry>& words);

// The frequency proxy: Unihan's frequency class (kFrequency 1, the commonest, gives 5 × 10,000,
// class 5 gives 10,000, none 0) plus the number of CC-CEDICT entries that use the character
// (at most 9,999).
uint32_t frequencyScore(int unihanFrequencyClass, uint32_t entriesUsingIt);
// True when a is more frequent than b: the higher score, then the lower unit.
bool moreFrequent(const Character& a, const Character& b);

// The structure guessed from the radical and the strokes beyond it (StructureCode).
uint8_t guessStructure(int radical, int residualStrokes, int totalStrokes);

// The codes a caller's list can hold (full and short codes together).
inline constexpr size_t MaxCodesPerCharacter = 10;

// For each one-, two- and three-digit prefix of a full code, the most frequent simplified
// character (SetGb2312) with that prefix gets it as a short code; a character that would then
// have more than MaxCodesPerCharacter codes keeps its shortest prefixes.
void assignShortCodes(Characters& characters);

// A character's bytes in GBK, or empty when GBK has no two-byte form for it.
std::string gbkCharacter(char16_t unit);

}  // namespace zuvdata
