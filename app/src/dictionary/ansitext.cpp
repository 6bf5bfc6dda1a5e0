/*
 * Converts between Qt's UTF-16 strings and 8-bit text in the ANSI code page through the platform
 * layer. Because ansiWideText chains both directions, characters the code page cannot hold change
 * exactly as they do in the list's captions.
 */
#include "ansitext.h"

#include <platform/codepage.h>

namespace dictionary {

QString qstring(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

std::string ansiText(const QString& text)
{
    // utf16() and size() both count UTF-16 units, so the view covers the whole string without its
    // terminator.
    return platform::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<size_t>(text.size())),
                               platform::CodePageAnsi);
}

QString fromAnsi(std::string_view text) { return qstring(platform::toUtf16(text, platform::CodePageAnsi)); }

std::u16string ansiWideText(const QString& text) { return platform::toUtf16(ansiText(text), platform::CodePageAnsi); }

}  // namespace dictionary
