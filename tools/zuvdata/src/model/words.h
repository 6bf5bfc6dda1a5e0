#pragma once
// The words of the sample code book (CC-CEDICT): the word code book with its codes, and the
// word-reading table.
#include <cstdint>
#include <string>
#include <vector>

#include "model/characters.h"
#include "model/pinyin.h"
#include "sources/cedict.h"

namespace zuvdata {

inline constexpr size_t MinCodedWordLength = 2;
inline constexpr size_t MaxCodedWordLength = 6;
inline constexpr size_t MaxReadingWordLength = 8;
inline constexpr size_t MaxCodesPerWord = 4;

struct CodedWord {
    std::u16string text;
    std::vector<Syllable> syllables;
    std::vector<std::string> definitions;
    std::vector<std::string> codes;  // six digits or fewer each
    uint32_t containedIn = 0;        // other CC-CEDICT entries whose simplified form holds it
};

struct ReadingWord {
    std::u16string text;
    std::vector<Syllable> syllables;
};

struct Words {
    std::vector<CodedWord> coded;      // by text
    std::vector<ReadingWord> readings; // by text
};

// The word code of one combination of the characters' full codes: the first three corners of
// each of two characters; the first two of each of three; the first two of the first two and
// the first corner of the last two of four; the first corner of the first four and the first
// two of the last of five; the first corner of each of six.
std::string wordCode(const std::vector<std::string>& characterCodes);
// Every combination of the characters' full codes in order (the first character's codes
// outermost), without repeats, at most MaxCodesPerWord.
std::vector<std::string> wordCodes(const std::vector<std::vector<std::string>>& characterCodes);

// The syllables of an entry when there is one per unit of text, each a pinyin syllable.
std::optional<std::vector<Syllable>> wordSyllables(const CedictEntry& entry, const std::u16string& text);

Words buildWords(const std::vector<CedictEntry>& entries, const Characters& characters);

}  // namespace zuvdata
