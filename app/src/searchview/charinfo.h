#pragma once
// The text beside the search list that describes the shown character: its stroke count, its
// structure's name and one line per code.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <zuvtypes.h>

namespace searchview {

// The character, a blank and the slot's first four bytes up to its short-code mark: a full code
// as it stands ("字 1234"), a short code as its digits and "(简码)" ("字 12 (简码)", with two
// blanks behind a single digit).
std::u16string codeLineText(char16_t character, const CodeSlot& slot);

// "  笔画数: 9", "  结构 : 左右", an empty line, then "  " and each code line, every line
// ended by a line feed and followed by two blanks, and a last "\n  ".
std::u16string charInfoText(char16_t character, int32_t strokes, std::u16string_view structureName,
                            std::span<const CodeSlot> codes);

}  // namespace searchview
