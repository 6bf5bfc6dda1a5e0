// A stand-in for the pronunciation library in the word window's tests: it records every call of
// PronounceString and answers a probe from the sound names the test gave it. Nothing plays.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <zuvexport.h>

#include "module_record.h"

namespace {

std::set<std::string> KnownSounds;
std::vector<std::string> Calls;

}  // namespace

ZUV_EXPORT int32_t DllMain(void*, uint32_t reason, void*)
{
    if (reason == 1) recordLoad("Pronounce");
    return 1;
}

// Each call is recorded as "?" (a probe) or "!" (play), followed by the text's bytes.
ZUV_EXPORT int32_t PronounceString(char* text)
{
    const bool probe = text[0] == 0;
    const std::string name = probe ? text + 1 : text;
    Calls.push_back((probe ? "?" : "!") + name);
    return KnownSounds.count(name) ? 1 : 0;
}

ZUV_EXPORT void StandInKnowSound(const char* name) { KnownSounds.insert(name); }
ZUV_EXPORT int32_t StandInCallCount() { return static_cast<int32_t>(Calls.size()); }
ZUV_EXPORT const char* StandInCall(int32_t index) { return Calls.at(index).c_str(); }
