#pragma once
// The character list: its captions made from jtzi0.txt's records, and the search that typing
// into the query box runs over them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

inline constexpr size_t ListRecordSize = 8;

// The list's captions (8-bit, ANSI code page): for each whole record in file order, one blank,
// the character, two blanks and the code; the twelfth record and records whose character
// begins with 0xFE or 0xFD are left out.
std::vector<std::string> listCaptions(std::span<const uint8_t> records);

// The first caption in which text first occurs where the character or the code begins: the
// text is the entry's character, or its code or the beginning of it. Exact, byte for byte.
std::optional<size_t> findListEntry(const std::vector<std::string>& captions, std::string_view text);

// The character of a caption: its second and third bytes.
std::string captionCharacter(std::string_view caption);

}  // namespace dictionary
