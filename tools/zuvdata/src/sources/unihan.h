#pragma once
// What the sample data takes from the Unicode Han Database and the CJK radicals list, for the
// characters of the code book's first range (U+3400..U+9FFE).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvdata {

struct UnihanCharacter {
    std::optional<int> totalStrokes;      // kTotalStrokes, its first value
    int radical = 0;                      // kRSUnicode, its first value: radical number
    bool simplifiedRadical = false;       // ... in its simplified form (120')
    int residualStrokes = 0;              // ... and the strokes beyond it
    std::vector<std::string> mandarin;    // kMandarin (UTF-8 with tone marks): PRC first, then Taiwan
    std::vector<std::string> hanyuPinyin; // kHanyuPinyin readings, in order
    std::string definition;               // kDefinition
    std::vector<std::string> fourCorner;  // kFourCornerCode: the four digits of each code, in order
    int frequency = 0;                    // kFrequency (1 most frequent .. 5), 0 when absent
    std::vector<char16_t> simplifiedVariants;   // kSimplifiedVariant
    std::vector<char16_t> traditionalVariants;  // kTraditionalVariant
    bool inGb2312 = false;                // kGB0
    bool inBig5 = false;                  // kBigFive
};

struct Unihan {
    std::map<char16_t, UnihanCharacter> characters;  // only those with a radical and stroke count
    std::map<std::string, char16_t> radicals;        // "39", "120'" → its unified ideograph
};

// The database from its files' texts (file name → text); the radicals from CJKRadicals.txt.
Unihan parseUnihan(const std::map<std::string, std::string>& files, std::string_view cjkRadicals);
// The database from the installed package (unicode-data): throws MissingSource naming it.
Unihan readInstalledUnihan(const std::string& folder);

// The files parseUnihan needs.
const std::vector<std::string>& unihanFileNames();

}  // namespace zuvdata
