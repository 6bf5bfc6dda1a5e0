/*
 * Maps structure codes to simplified-Chinese names by index, with StructureCodes and
 * StructureNames running in parallel.
 */
#include "structurenames.h"

namespace searchview {

const std::array<uint8_t, StructureCount> StructureCodes = {0xFF, 0x11, 0x21, 0x24, 0x31, 0x34, 0x41,
                                                            0x43, 0x44, 0x45, 0x47, 0x48, 0x49};

const char16_t StructureNames[StructureCount][5] = {u"所有",   u"独体",   u"左右",     u"左中右",   u"上下",
                                                    u"上中下", u"全包围", u"右开口",   u"上开口",   u"下开口",
                                                    u"左下开口", u"右上开口", u"右下开口"};

std::u16string_view structureName(int32_t structure)
{
    // Scans linearly: 0x24 gives index 3, "左中右", and 0xFF gives "所有". Values outside 0..255 match
    // no code.
    for (size_t k = 0; k < StructureCount; ++k)
        if (StructureCodes[k] == structure) return StructureNames[k];
    return {};
}

}  // namespace searchview
