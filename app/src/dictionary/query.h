#pragma once
// The dictionary query's work with the code-book search library: a character's codes, stroke
// count and structure, and the codes of the longest word at the start of a text, each joined
// into the code line that the result page shows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <kodrin.h>

namespace dictionary {

// The codes of the last queried character or word, joined by " / "; NUL-terminated.
class CodeLine {
public:
    static constexpr size_t Units = 128;
    void clear() { units_[0] = 0; }
    bool empty() const { return units_[0] == 0; }
    const char16_t* c_str() const { return units_; }
    std::u16string_view view() const { return units_; }
    // Appends what fits, always leaving the terminator.
    void append(std::u16string_view piece);

private:
    char16_t units_[Units] = {};
};

// Stroke count and structure when the code book supplied none: the page then shows no number
// and an empty structure name.
inline constexpr int32_t NotSupplied = -1;

struct CharQuery {
    bool found = false;
    int32_t strokes = NotSupplied;
    int32_t structure = NotSupplied;
    // One search-list item per code: the character, a blank, four code characters, a blank.
    std::vector<std::u16string> items;
};

// Asks FindSrmFromHz (which may be null: nothing found) for character; codeLine receives one
// piece per code, " 1234 " with a short code's mark shown as a blank.
CharQuery prepareCharQuery(KodrinFindSrmFromHz* findSrmFromHz, char16_t character, uint16_t queryFlags,
                           CodeLine& codeLine);

// Asks FindSrmFromCi (which may be null) for the longest coded word at the start of word (a
// NUL-terminated text the caller owns): on a match the word is cut behind it and codeLine gets
// one piece " 123456" per code; otherwise codeLine is empty and the word stays whole.
// queryBuf is the scratch text handed to the library.
void prepareWordCodes(KodrinFindSrmFromCi* findSrmFromCi, char16_t* word, std::vector<char16_t>& queryBuf,
                      CodeLine& codeLine);

}  // namespace dictionary
