/*
 * Builds the info panel's text: the stroke count and the structure name, then one code line per
 * slot, each made from the slot's bytes widened unit by unit.
 */
#include "charinfo.h"

#include <algorithm>

namespace searchview {

std::u16string codeLineText(char16_t character, const CodeSlot& slot)
{
    std::u16string line{character, u' '};
    const char* begin = slot.text;
    const char* mark = std::find(begin, begin + 4, ShortCodeMark);
    // Widened through unsigned char, so a byte above 0x7F becomes a unit from 0x80 to 0xFF rather
    // than a negative value.
    for (const char* byte = begin; byte != mark; ++byte) line += static_cast<char16_t>(static_cast<unsigned char>(*byte));
    if (mark == begin + 4) return line;
    line += mark - begin == 1 ? u"  " : u" ";
    return line + u"(简码)";
}

std::u16string charInfoText(char16_t character, int32_t strokes, std::u16string_view structureName,
                            std::span<const CodeSlot> codes)
{
    std::u16string text = u"  笔画数: ";
    for (char digit : std::to_string(strokes)) text += static_cast<char16_t>(digit);
    text += u"\n  结构 : ";
    text += structureName;
    text += u"\n\n  ";
    for (const CodeSlot& slot : codes) text += codeLineText(character, slot) + u"\n  ";
    return text + u"\n  ";
}

}  // namespace searchview
