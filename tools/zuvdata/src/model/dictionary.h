#pragma once
// The dictionary of the result page: the most frequent simplified characters, each with its
// readings and their English definitions, its most useful words and its traditional forms.
#include <string>
#include <vector>

#include "model/characters.h"
#include "model/words.h"
#include "sources/cedict.h"

namespace zuvdata {

inline constexpr size_t DictionaryCharacters = 4653;
inline constexpr size_t MaxReadingsPerCharacter = 4;
inline constexpr size_t MaxWordsPerCharacter = 12;
inline constexpr size_t MaxWordsSectionWordLength = 4;
inline constexpr size_t MaxDefinitionUnits = 240;

struct DictionaryReading {
    Syllable syllable;
    std::vector<std::string> definitions;
};

struct DictionaryCharacter {
    char16_t unit = 0;
    std::vector<DictionaryReading> readings;
    std::vector<const CodedWord*> words;
};

std::vector<DictionaryCharacter> buildDictionary(const Characters& characters, const Words& words,
                                                 const std::vector<CedictEntry>& entries);

// The definitions joined by "; ", cut after the last whole definition within limit units
// (the first one is cut at the limit when it alone is longer).
std::u16string joinDefinitions(const std::vector<std::string>& definitions, size_t limit);

}  // namespace zuvdata
