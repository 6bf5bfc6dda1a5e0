#include "speech.h"

#include <string_view>

#include <platform/codepage.h>
#include <platform/loader.h>
#include <pronounce.h>


namespace pelmo {

namespace {

PronouncePronounceString* PronounceString = nullptr;

// The converted text with room behind its terminator: PronounceString may rewrite "shi" as
// "shi1" in place.
constexpr int SpokenTextBytes = 2000;
constexpr int SpareBytes = 2;

void toAnsi(std::u16string_view text, char* out, int outCap)
{
    platform::wideToMultiByte(platform::CodePageAnsi, text.data(), static_cast<int>(text.size()), out, outCap);
}

}  // namespace

void bindPronounceString()
{
    if (platform::ModuleHandle module = platform::loadLibrary("Pronounce.dll"))
        PronounceString = reinterpret_cast<PronouncePronounceString*>(platform::getProcAddress(module, "PronounceString"));
}

void speak(std::u16string_view text)
{
    if (!PronounceString) return;
    char buffer[SpokenTextBytes] = {};
    toAnsi(text, buffer, SpokenTextBytes - SpareBytes);
    PronounceString(buffer);
}

bool canSpeak(std::u16string_view text)
{
    if (!PronounceString) return false;
    char buffer[SpokenTextBytes] = {};  // the leading 0 makes the call a probe of what follows
    toAnsi(text, buffer + 1, SpokenTextBytes - 1 - SpareBytes);
    return PronounceString(buffer) != 0;
}

}  // namespace pelmo
