#pragma once
// The controls hold Unicode text; the dictionary view reads and writes them as 8-bit text in
// the ANSI code page, as the list's captions are.
#include <QString>

#include <string>
#include <string_view>

namespace dictionary {

std::string ansiText(const QString& text);
QString fromAnsi(std::string_view text);
// A control's text as UTF-16, after its round trip through the ANSI code page.
std::u16string ansiWideText(const QString& text);
QString qstring(std::u16string_view text);

}  // namespace dictionary
