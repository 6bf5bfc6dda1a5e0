#include "query.h"

#include <algorithm>

namespace dictionary {

namespace {

constexpr std::u16string_view Separator = u" / ";

// Code count as the library left it, kept within the caller's list.
int32_t filledSlots(int32_t codeCount) { return std::clamp(codeCount, 0, MaxCodeSlots); }

}  // namespace

void CodeLine::append(std::u16string_view piece)
{
    size_t end = view().size();
    const size_t room = Units - 1 - end;
    const size_t n = std::min(piece.size(), room);
    std::copy_n(piece.begin(), n, units_ + end);
    units_[end + n] = 0;
}

CharQuery prepareCharQuery(KodrinFindSrmFromHz* findSrmFromHz, char16_t character, uint16_t queryFlags,
                           CodeLine& codeLine)
{
    CharQuery query;
    CodeSlot codes[MaxCodeSlots] = {};
    int32_t matchedLength = 0;
    int32_t codeCount = 0;
    // The character, a blank, four code characters, a blank: the search list's item; from its
    // blank on, one piece of the code line.
    char16_t queryBuf[8] = {character, u' ', 0, 0, 0, 0, 0, 0};
    if (findSrmFromHz)
        query.found = findSrmFromHz(character, codes, &matchedLength, &codeCount, &query.strokes, &query.structure,
                                    queryFlags) != 0;
    if (!query.found) codeCount = 0;

    codeLine.clear();
    queryBuf[6] = u' ';
    for (int32_t i = 0; i < filledSlots(codeCount); ++i) {
        for (int b = 0; b < 4; ++b) {
            if (codes[i].text[b] == ShortCodeMark) codes[i].text[b] = ' ';
            queryBuf[2 + b] = static_cast<unsigned char>(codes[i].text[b]);
        }
        if (i > 0) codeLine.append(Separator);
        codeLine.append(std::u16string_view(queryBuf + 1, 6));
        query.items.emplace_back(queryBuf, 7);
    }
    return query;
}

void prepareWordCodes(KodrinFindSrmFromCi* findSrmFromCi, char16_t* word, std::vector<char16_t>& queryBuf,
                      CodeLine& codeLine)
{
    const size_t length = std::u16string_view(word).size();
    // The word, then room for a blank, six code characters and a NUL, or for the library's
    // terminator and 32-bit pinyin offset behind the matched word.
    queryBuf.assign(length + 8, 0);
    std::copy_n(word, length, queryBuf.begin());

    CodeSlot codes[MaxCodeSlots] = {};
    int32_t matchedLength = 0;
    int32_t codeCount = 0;
    if (!findSrmFromCi || !findSrmFromCi(queryBuf.data(), codes, &matchedLength, &codeCount) ||
        matchedLength < 1 || static_cast<size_t>(matchedLength) > length) {
        codeLine.clear();
        return;
    }
    const auto matched = static_cast<size_t>(matchedLength);
    word[matched] = 0;

    queryBuf[matched] = u' ';
    queryBuf[matched + 7] = 0;
    codeLine.clear();
    for (int32_t i = 0; i < filledSlots(codeCount); ++i) {
        for (int b = 0; b < 6; ++b) {
            if (codes[i].text[b] == ShortCodeMark) codes[i].text[b] = ' ';
            queryBuf[matched + 1 + b] = static_cast<unsigned char>(codes[i].text[b]);
        }
        if (i > 0) codeLine.append(Separator);
        codeLine.append(std::u16string_view(queryBuf.data() + matched, 7));
    }
    queryBuf[matched] = 0;
}

}  // namespace dictionary
