#pragma once
// Fitting captured text and its pinyin into the word window library's buffers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <pelmo.h>

namespace capture {

// Most units of captured text that the library's buffer takes before its terminator. A word
// found in it must leave room for the terminator and the 32-bit pinyin offset behind it.
inline constexpr int MaxCapturedUnits = 253;

// Copies string from index on into text (CapturedTextUnits units): at most MaxCapturedUnits
// units, never ending between the two halves of a surrogate pair, then a 0 unit. An index at
// or past the end gives the empty text.
void copyCapturedText(std::u16string_view string, int32_t index, char16_t* text);

// Cuts GBK pinyin in place so that it and its NUL fit PinyinTextBytes: at the last syllable
// boundary (a blank) that fits. Pinyin that fits is left as it is.
void cutPinyin(char* pinyin, size_t bufferBytes);

}  // namespace capture
