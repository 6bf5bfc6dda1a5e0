#pragma once
// The pronunciation library as the word window uses it: the captured text, converted to the
// ANSI code page, played or only probed through PronounceString. Without the library or its
// export nothing plays and no probe succeeds.
#include <string_view>

namespace pelmo {

// Loads "Pronounce.dll" and binds "PronounceString"; a missing one is not reported.
void bindPronounceString();
// Plays the text; the answer is not needed.
void speak(std::u16string_view text);
// Whether the sound index holds the text; plays nothing.
bool canSpeak(std::u16string_view text);

}  // namespace pelmo
