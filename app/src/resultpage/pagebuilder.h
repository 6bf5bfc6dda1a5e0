#pragma once
// The result page of one character, written line by line: the page head, the character with
// its strokes, radical, structure and codes, its dictionary entries with pinyin, sounds and
// words, its picture and the closing tags. It knows nothing of the web view: each line goes
// to the page's writer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <kodrin.h>

#include "dictionary/datafiles.h"
#include "dictionary/query.h"

namespace resultpage {

struct PageQuery {
    std::u16string_view lastQuery;      // the page is built for its first unit
    const dictionary::CodeLine& codeLine;  // the character's codes; each word rewrites it
    int32_t strokes = dictionary::NotSupplied;
    int32_t structure = dictionary::NotSupplied;
};

struct PageSources {
    dictionary::DictionaryData& data;  // its entries are corrected in place
    const std::vector<std::u16string>& zdStructureNames;
    const std::vector<std::u16string>& sectionTitles;
    std::u16string_view wordLinkBase;
};

struct PageCalls {
    std::function<void(std::u16string_view line)> write;
    // Cuts word to its longest coded word and puts that word's codes into the code line.
    std::function<void(char16_t* word)> prepareWordCodes;
    KodrinPYCode* PYCode = nullptr;  // may be missing: no pinyin then
};

void buildPage(const PageQuery& query, const PageSources& sources, const PageCalls& calls);

}  // namespace resultpage
