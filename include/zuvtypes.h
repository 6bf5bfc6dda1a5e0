#pragma once
// Types that cross the deliverables: codes, query flags, structures, editions, corner results.
#include <cstdint>

// One input code as text: 6 ASCII bytes without a terminator. '0' to '9' are shape digits,
// ShortCodeMark ends a short code, blanks fill a missing digit and the rest of the slot.
struct CodeSlot {
    char text[6];
};
static_assert(sizeof(CodeSlot) == 6);

inline constexpr char ShortCodeMark = 'J';
// Every caller's code list holds this many slots.
inline constexpr int MaxCodeSlots = 10;

// The 16-bit option word of FindSrmFromHz and FindHz.
enum QueryFlag : uint16_t {
    QueryFlagSimplified = 0x0001,
    QueryFlagExtensionA = 0x0002,
    QueryFlagTraditional = 0x0004,
    QueryFlagSetMask = 0x003F,
    QueryFlagTraditionalCodes = 0x0800,
    QueryFlagStrokesNear = 0x1000,
    QueryFlagRelatedStructures = 0x2000,
};

// A character's structure: high nibble the composition, low nibble the variant.
using StructureCode = uint8_t;
// No constraint, for a stroke count or a structure.
inline constexpr uint8_t MatchAny = 255;

// init.dat's code page selects the edition; any other value is the English edition.
inline constexpr uint32_t EditionCodePageSimplified = 936;
inline constexpr uint32_t EditionCodePageTraditional = 950;
enum class LanguageEdition { Simplified, Traditional, English };
constexpr LanguageEdition languageEdition(uint32_t editionCodePage)
{
    return editionCodePage == EditionCodePageSimplified    ? LanguageEdition::Simplified
           : editionCodePage == EditionCodePageTraditional ? LanguageEdition::Traditional
                                                           : LanguageEdition::English;
}

// FindHz hands its result to the sink as {n, n characters in code order, the same n in
// stroke order, 0}; the list lives only while the sink runs. The sink's answer is not read.
using FindHzResult = uint16_t;
using FindHzResultProc = uint8_t (*)(const FindHzResult* list);
