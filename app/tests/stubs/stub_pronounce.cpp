// A stand-in for the pronunciation library: knows no sound, and records what it was asked to say.
#include <cstdint>

#include <zuvexport.h>

#include "stubstate.h"

namespace {

StubPronounceState state;

}  // namespace

ZUV_EXPORT int32_t DllMain(void*, uint32_t, void*) { return 1; }
ZUV_EXPORT int32_t PronounceString(char* text)
{
    state.texts.emplace_back(text);
    return 0;
}
ZUV_EXPORT StubPronounceState* StubState() { return &state; }
