#pragma once
// Loading the code book at attach: every file of the working directory, then the user dictionaries.
#include <cstdint>

#include <platform/file.h>

#include "tables.h"

namespace kodrin {

// Whether a code book's slot index and the area behind it lie in its bytes; fills layout when
// they do. The character book's area is areaSize bytes long, the word book's runs to its end.
bool layoutFits(FileBytes book, bool withAreaSize, BookLayout& layout);

// 1 when everything is loaded; 0 on the first failure, after its message where it has one.
int LoadMaBen();
// The edition code page read from init.dat (0 without it).
uint32_t GetInitCodePage();

// Opens or builds the user-dictionary sections; 0 when a section cannot be created or filled
// or the registry key cannot be opened.
int LoadUserDictionaries();
// The offset just past the first CR LF CR LF of the file, or -1 when it has none or cannot be
// mapped (an empty file, or one not opened for writing). The file stays open, its position as it was.
int32_t FindZdyEnd(const platform::File& file);

}  // namespace kodrin
