// A stand-in for the code-book search library with a few fixed answers: the word 学习, the
// characters 学 (a full code and a short code), 习, 凶 (three short codes), 龟 (ten codes) and 伱
// (a user dictionary's), and a corner search that records its query and finds a fixed list.
// STUB_WITHOUT_PYCODE leaves out PYCode.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <kodrin.h>
#include <zuvexport.h>

#include "stubstate.h"

namespace {

StubKodrinState state;

void setCode(CodeSlot& slot, std::string_view code)
{
    std::memset(slot.text, ' ', sizeof slot.text);
    std::memcpy(slot.text, code.data(), std::min(code.size(), sizeof slot.text));
}

}  // namespace

ZUV_EXPORT int32_t DllMain(void*, uint32_t, void*) { return 1; }

ZUV_EXPORT uint8_t FindSrmFromHz(uint32_t hz, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount,
                                 int32_t* strokes, int32_t* structure, uint32_t flags)
{
    state.lastFlags = flags;
    ++state.findSrmFromHzCalls;
    state.lastCharacter = hz;
    if (hz == u'学') {
        setCode(codes[0], "90J");
        setCode(codes[1], "9040");
        *codeCount = 2;
        *strokes = 8;
        *structure = 0x31;
    } else if (hz == u'习') {
        setCode(codes[0], "1730");
        *codeCount = 1;
        *strokes = 3;
        *structure = 0x11;
    } else if (hz == u'凶') {
        // Short codes of one, two and three digits before its full code.
        const char* list[] = {"2J", "22J", "227J", "2270"};
        for (int i = 0; i < 4; ++i) setCode(codes[i], list[i]);
        *codeCount = 4;
        *strokes = 4;
        *structure = 0x47;
    } else if (hz == u'龟') {
        for (int i = 0; i < MaxCodeSlots; ++i) setCode(codes[i], std::string("271") + static_cast<char>('0' + i));
        *codeCount = MaxCodeSlots;
        *strokes = 7;
        *structure = 0xFF;
    } else if (hz == u'伱') {
        // Known to a user dictionary alone: codes without a stroke count or a structure.
        setCode(codes[0], "2279");
        *codeCount = 1;
    } else {
        return 0;
    }
    *matchedLength = 1;
    return 1;
}

ZUV_EXPORT uint8_t FindSrmFromCi(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    if (text[0] != u'学' || text[1] != u'习') return 0;
    setCode(codes[0], "901J73");
    *codeCount = 1;
    *matchedLength = 2;
    text[2] = 0;
    const int32_t pinyinOffset = 0x1234;
    std::memcpy(text + 3, &pinyinOffset, sizeof pinyinOffset);
    return 1;
}

ZUV_EXPORT int32_t FindHz(const char* digits, uint16_t digitMask, int32_t cornerCount, uint8_t strokes,
                          uint8_t structureIndex, uint16_t queryFlags, FindHzResultProc sink)
{
    state.findHzCalls.push_back({std::string(digits, 4), digitMask, cornerCount, strokes, structureIndex, queryFlags});
    const std::u16string& found = state.findHzAnswer;
    std::vector<FindHzResult> list{static_cast<FindHzResult>(found.size())};
    list.insert(list.end(), found.begin(), found.end());
    list.insert(list.end(), found.rbegin(), found.rend());
    list.push_back(0);
    sink(list.data());
    return static_cast<int32_t>(found.size());
}

#ifndef STUB_WITHOUT_PYCODE
// GBK pinyin: xue2 for 学, xi2 for 习, a blank pair for anything else; a text of 长 repeats a
// long syllable so that its pinyin overflows the word window's buffer.
ZUV_EXPORT uint8_t PYCode(const char16_t* text, char* out)
{
    char* end = out + std::strlen(out);
    for (; *text; ++text) {
        const char* syllable = *text == u'学' ? "xue2 " : *text == u'习' ? "xi2 " : *text == u'长' ? "zhang3 " : "  ";
        end = std::strcpy(end, syllable) + std::strlen(syllable);
    }
    return 1;
}
#endif

ZUV_EXPORT uint8_t setTradion(int32_t value)
{
    state.tradion = value & 0xFF;
    return 1;
}

ZUV_EXPORT StubKodrinState* StubState() { return &state; }
