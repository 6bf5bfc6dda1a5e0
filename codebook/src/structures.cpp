#include "structures.h"

#include <zuvtypes.h>

namespace kodrin {

const uint8_t StructureCodes[StructureCount] = {MatchAny, 0x11, 0x21, 0x24, 0x31, 0x34, 0x41,
                                                0x43,     0x44, 0x45, 0x47, 0x48, 0x49};

const uint8_t RelatedStructures[StructureCount] = {0, 1, 3, 6, 9, 12, 15, 17, 21, 24, 28, 31, 35};

const uint8_t RelatedStructureLists[] = {
    0,                       // any
    0x11, 0,                 // single component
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
    0x49, 0x43, 0x45, 0,     // open at the lower right
};

bool isRelatedStructure(int structureIndex, uint8_t code)
{
    for (const uint8_t* c = RelatedStructureLists + RelatedStructures[structureIndex]; *c; ++c)
        if (*c == code) return true;
    return false;
}

}  // namespace kodrin
