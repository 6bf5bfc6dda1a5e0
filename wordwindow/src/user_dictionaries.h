#pragma once
// The edition's outside user-dictionary libraries: loaded by name at the word window's creation,
// their "Convert" and "AddWord" looked up and never called. Only the first library's pair has an
// effect: it switches the icons' hover redraw on.
#include <cstdint>

namespace pelmo {

// A library that does not load is no error and leaves its exports empty.
void loadUserDictionaries(uint32_t editionCodePage);
bool hoverRedrawEnabled();

}  // namespace pelmo
