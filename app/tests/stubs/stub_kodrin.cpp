// A stand-in for the code-book search library with a few fixed answers: the word 学习 and the
// characters 学 (a full code and a short code) and 习. STUB_WITHOUT_PYCODE leaves out PYCode.
#include <cstring>
#include <string_view>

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

ZUV_EXPORT int32_t FindHz(const char*, uint16_t, int32_t, uint8_t, uint8_t, uint16_t, FindHzResultProc sink)
{
    const FindHzResult empty[2] = {0, 0};
    sink(empty);
    return 0;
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
