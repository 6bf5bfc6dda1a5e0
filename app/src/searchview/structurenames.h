#pragma once
// The structure choice list's codes and display names, one entry per item of ComboBoxJG: they
// give a structure code its name beside the search list and on the result page.
#include <array>
#include <cstdint>
#include <string_view>

namespace searchview {

inline constexpr size_t StructureCount = 13;
extern const std::array<uint8_t, StructureCount> StructureCodes;
// Names of at most four characters, each in 5 UTF-16 units with its terminator.
extern const char16_t StructureNames[StructureCount][5];

// The name at the first index whose code equals structure; empty when none does.
std::u16string_view structureName(int32_t structure);

}  // namespace searchview
