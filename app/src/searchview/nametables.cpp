/*
 * Holds the traditional and English structure names, the related-structure lists and the
 * corner-shape and stroke-count choice lists. makeNameTableCopies builds the 8-bit and wide copies
 * from these tables and StructureNames. It converts simplified names through the GBK code page and
 * traditional names through Big5.
 */
#include "nametables.h"

#include <platform/codepage.h>

namespace searchview {

const char16_t TraditionalStructureNames[StructureCount][5] = {
    u"所有", u"獨體", u"左右", u"左中右", u"上下", u"上中下", u"全包圍",
    u"右開口", u"上開口", u"下開口", u"左下開口", u"右上開口", u"右下開口"};

const char16_t EnglishStructureNames[StructureCount][30] = {
    u"All",           u"Unity",           u"Left and right",    u"Left, middle and right",
    u"Top and bottom", u"Top, middle and bottom", u"Encompass",  u"Right side open",
    u"Top-center open", u"Bottom-center open", u"Bottom-left open", u"Top-right open",
    u"Bottom-right open"};

// Start offsets by index: index 7 (code 0x43) starts at 17, giving 0x43, 0x48, 0x49 and the
// closing 0. The last list starts at 35 and ends exactly at the 39th byte.
const std::array<uint8_t, StructureCount> RelatedStructures = {0, 1, 3, 6, 9, 12, 15, 17, 21, 24, 28, 31, 35};
// Each list begins with the structure's own code from StructureCodes, then its related codes. The
// list for "any" is empty.
const uint8_t RelatedStructureLists[39] = {
    0,                       // any
    0x11, 0,                 // single
    0x21, 0x24, 0,           // left-right
    0x24, 0x21, 0,           // left-middle-right
    0x31, 0x34, 0,           // top-bottom
    0x34, 0x31, 0,           // top-middle-bottom
    0x41, 0,                 // full enclosure
    0x43, 0x48, 0x49, 0,     // open on the right
    0x44, 0x48, 0,           // open at the top
    0x45, 0x47, 0x49, 0,     // open at the bottom
    0x47, 0x45, 0,           // open at the lower left
    0x48, 0x44, 0x43, 0,     // open at the upper right
    0x49, 0x43, 0x45, 0};    // open at the lower right

const std::array<std::u16string_view, 12> CornerShapes = {
    u"所有", u"无", u"撇或左钩(0)", u"横(1)", u"竖(2)", u"点或捺(3)",
    u"叉(4)", u"插(5)", u"方(6)", u"角或右钩(7)", u"八(8)", u"小(9)"};

const std::array<std::u16string_view, 12> TraditionalCornerShapes = {
    u"所有", u"無", u"撇或左勾(0)", u"橫(1)", u"豎(2)", u"點或捺(3)",
    u"叉(4)", u"插(5)", u"方塊(6)", u"角或右勾(7)", u"八(8)", u"小(9)"};

const std::array<std::u16string_view, 36> StrokeCounts = {
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10", u"11", u"12",
    u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20", u"21", u"22", u"23", u"24",
    u"25", u"26", u"27", u"28", u"29", u"30", u"31", u"32", u"33", u"35", u"36", u"48"};

namespace {

template <typename Names>
std::vector<std::string> eightBit(const Names& names, uint32_t codePage)
{
    std::vector<std::string> copies;
    // Each element, whether a char16_t row or a string view, becomes a view, and a row ends at its
    // first zero unit.
    for (std::u16string_view name : names) copies.push_back(platform::fromUtf16(name, codePage));
    return copies;
}

}  // namespace

NameTableCopies makeNameTableCopies()
{
    NameTableCopies copies;
    copies.structureNamesGbk = eightBit(StructureNames, platform::CodePageGbk);
    copies.traditionalStructureNamesBig5 = eightBit(TraditionalStructureNames, platform::CodePageBig5);
    // English names are ASCII: each unit is its byte.
    for (std::u16string_view name : EnglishStructureNames) copies.englishStructureNames.emplace_back(name.begin(), name.end());
    copies.cornerShapesGbk = eightBit(CornerShapes, platform::CodePageGbk);
    copies.traditionalCornerShapesBig5 = eightBit(TraditionalCornerShapes, platform::CodePageBig5);
    // Swaps the first two traditional items for English words, then appends the ten shapes from
    // index 2, giving 12 entries.
    copies.cornerShapesWide = {u"All", u"Null"};
    copies.cornerShapesWide.insert(copies.cornerShapesWide.end(), TraditionalCornerShapes.begin() + 2,
                                   TraditionalCornerShapes.end());
    // Gives 37 entries with "All" at index 0, so each count sits one index later than in
    // StrokeCounts.
    copies.strokeCountsWide = {u"All"};
    copies.strokeCountsWide.insert(copies.strokeCountsWide.end(), StrokeCounts.begin(), StrokeCounts.end());
    return copies;
}

}  // namespace searchview
