// map.txt: lines ended by LF alone (a CR stays part of the text); lines 1 to 23 are the initials,
// 24 to 198 the toned finals. A line longer than its slot keeps what fits; missing lines stay empty.
#include <algorithm>
#include <cstring>

#include "pinyin.h"
#include "tables.h"

namespace kodrin {

char PYInitials[InitialCount][InitialBytes];
char PYFinals[FinalCount][FinalBytes];

namespace {

constexpr int MapLines = (InitialCount - 1) + (FinalCount - 1);

}  // namespace

uint8_t LoadPYMap()
{
    PYInitials[0][0] = '\0';
    PYFinals[0][0] = '\0';
    const FileBytes text = PinyinMapText;
    size_t pos = 0;
    for (int line = 1; line <= MapLines && pos < text.size(); ++line) {
        const uint8_t* begin = text.data() + pos;
        const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(begin, '\n', text.size() - pos));
        const size_t length = lf ? static_cast<size_t>(lf - begin) : text.size() - pos;
        const size_t upToNul = std::find(begin, begin + length, '\0') - begin;
        char* slot = line < InitialCount ? PYInitials[line] : PYFinals[line - (InitialCount - 1)];
        const size_t capacity = (line < InitialCount ? InitialBytes : FinalBytes) - 1;
        const size_t kept = std::min(upToNul, capacity);
        std::memcpy(slot, begin, kept);
        slot[kept] = '\0';
        pos += length + 1;
    }
    return 1;
}

}  // namespace kodrin
