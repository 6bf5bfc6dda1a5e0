#pragma once
// The corrections that the page builder makes to a dictionary entry where it stands: the fixed
// per-character patches, the pass that normalises its pinyin and derives a missing sound name,
// and the cleaning of an entry text. Each leaves an entry that it changes no further.
#include <cstddef>
#include <span>

#include "entry.h"

namespace resultpage {

// Patches for the entry with index j (from 0) of character.
void patchSectionType(char16_t character, size_t j, Entry& entry);
bool headerSuppressed(char16_t character, size_t j);
void patchPinyin(char16_t character, size_t j, Entry& entry);

// Fullwidth letters, private blanks and the script g of the pinyin become plain; a sound name
// that is empty (or, behind ü, any) is derived from a toned vowel where the pinyin allows.
void pinyinPass(std::span<char16_t, PinyinUnits> pinyin, std::span<char16_t, SoundNameUnits> soundName);

// Private circled numbers and blanks become their display forms, and page references such as
// （12页） become blanks.
void cleanText(std::span<char16_t> text);

}  // namespace resultpage
