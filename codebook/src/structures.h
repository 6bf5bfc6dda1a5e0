#pragma once
// The structure vocabulary of the corner search: the structure choice list and, per entry, the
// codes that a search for related structures also accepts.
#include <cstdint>

namespace kodrin {

inline constexpr int StructureCount = 13;
// Entry 0 is MatchAny: no constraint.
extern const uint8_t StructureCodes[StructureCount];
// Start offsets into RelatedStructureLists, one zero-ended list per index (index 0's is empty).
extern const uint8_t RelatedStructures[StructureCount];
extern const uint8_t RelatedStructureLists[];

// Whether the related list of structureIndex (0 to 12) holds code.
bool isRelatedStructure(int structureIndex, uint8_t code);

}  // namespace kodrin
