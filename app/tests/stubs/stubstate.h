#pragma once
// What the test-only stand-ins of the three libraries record, read back by the tests through
// their exported StubState functions.
#include <cstdint>
#include <string>
#include <vector>

#include <pelmo.h>

struct StubPelmoState {
    int32_t tradion = -1;
    int32_t getHzHandleCalls = 0;
    GetTextProc getText = nullptr;
    FindCodeProc findCode = nullptr;
    FindPYCodeProc findPYCode = nullptr;
    LookupInProc lookupIn = nullptr;
    // The last capture that the stand-in word window completed (as the real one would show it).
    int32_t captures = 0;
    std::u16string text;
    int32_t matchedLength = 0;
    int32_t codeCount = 0;
    CodeSlot codes[MaxCodeSlots] = {};
    std::string pinyin;
};

// The arguments of one FindHz call.
struct StubFindHzCall {
    std::string digits;  // the four digit bytes as they came, NULs included
    uint16_t digitMask = 0;
    int32_t cornerCount = 0;
    uint8_t strokes = 0;
    uint8_t structureIndex = 0;
    uint16_t queryFlags = 0;
};

struct StubKodrinState {
    int32_t tradion = -1;
    uint32_t lastFlags = 0;
    int32_t findSrmFromHzCalls = 0;
    uint32_t lastCharacter = 0;
    std::vector<StubFindHzCall> findHzCalls;
    // What FindHz finds, in code order (its stroke order is the reverse).
    std::u16string findHzAnswer = u"学习\u3400凶";
};

struct StubPronounceState {
    // The texts that PronounceString received, in order.
    std::vector<std::string> texts;
};

using StubPelmoStateFn = StubPelmoState*();
using StubKodrinStateFn = StubKodrinState*();
using StubPronounceStateFn = StubPronounceState*();
