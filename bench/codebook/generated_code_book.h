#pragma once
// A generated code book of the sample data set's size, for the benchmarks of libKodrin: about
// 21,000 characters from U+4E00 on, their words (one bucket of realistic size), word readings,
// overrides and a small user dictionary. Deterministic.
#include <string>
#include <vector>

#include "codebook/codebook_writers.h"

namespace kodrinbench {

namespace cb = zuvdata::codebook;

inline constexpr char16_t FirstCharacter = 0x4E00;
inline constexpr int CharacterCount = 21000;
// The first character of the benchmark's word: its bucket holds BusyBucketWords words.
inline constexpr char16_t BusyCharacter = 0x4E2D;
inline constexpr int BusyBucketWords = 400;

struct GeneratedCodeBook {
    cb::CodeBook book;
    cb::Bytes userDictionary;        // ZDYGBK.TXT of the simplified edition
    std::u16string busyWord;         // a word of the busy bucket, three characters long
    std::u16string tableWord;        // a word of the word-pinyin table
    std::u16string spelledText;      // four characters that no table lists
};

GeneratedCodeBook generateCodeBook();

// Writes the code book, a registry store and the user dictionary into a fresh folder, points
// the environment at it and makes it the working directory; the folder's path.
std::string installGeneratedCodeBook(const GeneratedCodeBook& generated);

}  // namespace kodrinbench
