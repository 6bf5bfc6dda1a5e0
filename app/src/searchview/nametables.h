#pragma once
// The further name tables that the application holds beside StructureCodes and StructureNames
// and never reads: the structure names in traditional characters and in English, its own copy
// of the related-structure lists, and copies of the names and choice lists in 8-bit text and
// wide text, made when the program starts and released when it ends.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "structurenames.h"

namespace searchview {

extern const char16_t TraditionalStructureNames[StructureCount][5];
extern const char16_t EnglishStructureNames[StructureCount][30];
// Start offsets into RelatedStructureLists, one per structure index; each list ends with 0.
extern const std::array<uint8_t, StructureCount> RelatedStructures;
extern const uint8_t RelatedStructureLists[39];

// The corner-shape choice list ("所有", "无", then the ten shapes) in simplified and in
// traditional characters, and the stroke-count choice list without its first item.
extern const std::array<std::u16string_view, 12> CornerShapes;
extern const std::array<std::u16string_view, 12> TraditionalCornerShapes;
extern const std::array<std::u16string_view, 36> StrokeCounts;

struct NameTableCopies {
    std::vector<std::string> structureNamesGbk;
    std::vector<std::string> traditionalStructureNamesBig5;
    std::vector<std::string> englishStructureNames;
    std::vector<std::string> cornerShapesGbk;
    std::vector<std::string> traditionalCornerShapesBig5;
    // "All", "Null", then the traditional shape names.
    std::vector<std::u16string> cornerShapesWide;
    // "All", then the stroke counts.
    std::vector<std::u16string> strokeCountsWide;
};

NameTableCopies makeNameTableCopies();

}  // namespace searchview
