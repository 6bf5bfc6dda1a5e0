#pragma once
// The scans of the active user dictionary: the codes of one character, and the longest user word
// at the start of a text with its codes.
#include <cstdint>

#include <zuvtypes.h>

namespace kodrin {

// Whether the dictionary that Tradion selects is on: the main one under Tradion non-zero, the
// ISO one under 0.
bool activeUserDictionaryOn();

// Appends the codes of hz's lines that the list lacks; 1 when it appended any.
uint8_t FindSrmFromZdyHz(uint32_t hz, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount);
// Adds the codes of the longest user word (two characters or more) that begins text; a word longer
// than *matchedLength replaces the list. 1 when it appended any.
uint8_t FindSrmFromZdyCi(const char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount);

}  // namespace kodrin
