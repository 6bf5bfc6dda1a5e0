// tif.idx: 6-byte records {character, 0, reserved}.
#include <platform/codepage.h>

#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

// Each character gets one record in the given order, with no sorting and no removal of duplicates.
// Both trailing fields are written as zero.
Bytes writePictureIndex(const std::vector<char16_t>& characters)
{
    Bytes out;
    for (char16_t c : characters) {
        detail::put16(out, c);
        detail::put16(out, 0);
        detail::put16(out, 0);
    }
    return out;
}

// Converts the single unit on its own to UTF-8 and adds ".gif".
std::string pictureFileName(char16_t character)
{
    return platform::utf16ToUtf8(std::u16string(1, character)) + ".gif";
}

}  // namespace zuvdata::dictionary
