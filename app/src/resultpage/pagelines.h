#pragma once
// The lines of a result page, each formatted as the page's style classes expect it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace resultpage {

std::u16string characterLine(std::u16string_view character, int32_t strokes);
std::u16string radicalLine(std::u16string_view radical, std::u16string_view structureName);
std::u16string codeLine(std::u16string_view codes);
std::u16string sectionHeader(uint16_t sectionType, std::u16string_view title);
std::u16string pinyinLine(std::u16string_view pinyin, std::u16string_view exeDir, std::u16string_view soundName);
std::u16string wordLine(std::u16string_view wordLinkBase, std::u16string_view word, std::u16string_view codes);
std::u16string shortCharacterLine(std::u16string_view character);
// strokes: nullopt when the code book supplied none (no number is shown).
std::u16string shortStrokesLine(std::optional<int32_t> strokes, std::u16string_view structureName);
std::u16string pictureLine(std::u16string_view exeDir, std::u16string_view character);
inline constexpr std::u16string_view ClosingLine = u"</body></html>";

}  // namespace resultpage
