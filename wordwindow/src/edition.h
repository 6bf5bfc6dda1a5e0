#pragma once
// The edition that init.dat names, and what the word window chooses by it: font faces,
// tooltip texts and the user-dictionary libraries. The library reads init.dat itself and never
// asks its host.
#include <array>
#include <cstdint>

namespace pelmo {

// Reads the first four bytes of init.dat (little-endian) into the edition code page. A missing
// file leaves 0, the English edition; a shorter file fills only the low-order bytes.
void readEditionCodePage();
// The edition code page as read at start-up.
uint32_t GetInitCodePage();

struct EditionChoices {
    const char16_t* wordWindowFace;
    const char16_t* tipWindowFace;
    std::array<const char16_t*, 2> szTips;  // the speaker's, then the look-up icon's
    const char* firstUserDictionary;
    const char* secondUserDictionary;  // only the traditional edition has one
};

const EditionChoices& editionChoices(uint32_t editionCodePage);

}  // namespace pelmo
