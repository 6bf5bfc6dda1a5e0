#include "capturetext.h"

#include <algorithm>
#include <cstring>

namespace capture {

void copyCapturedText(std::u16string_view string, int32_t index, char16_t* text)
{
    if (index < 0 || static_cast<size_t>(index) >= string.size()) {
        text[0] = 0;
        return;
    }
    size_t count = std::min<size_t>(string.size() - static_cast<size_t>(index), MaxCapturedUnits);
    const char16_t* from = string.data() + index;
    if (count > 0 && count < string.size() - static_cast<size_t>(index) && from[count - 1] >= 0xD800 &&
        from[count - 1] <= 0xDBFF)
        --count;  // keep a surrogate pair whole
    std::copy_n(from, count, text);
    text[count] = 0;
}

void cutPinyin(char* pinyin, size_t bufferBytes)
{
    const size_t length = std::strlen(pinyin);
    if (length < PinyinTextBytes) return;
    // The longest prefix of whole syllables (each ends with its blank) that fits with its NUL.
    size_t cut = 0;
    for (size_t i = 0; i < PinyinTextBytes - 1 && i < length; ++i)
        if (pinyin[i] == ' ') cut = i + 1;
    std::memset(pinyin + cut, 0, std::min(bufferBytes, length + 1) - cut);
}

}  // namespace capture
