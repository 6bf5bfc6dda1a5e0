#pragma once
// The scheme and host of the online dictionary that the result page's word links open: the
// setting "WordLinkBase" under HKEY_LOCAL_MACHINE\SOFTWARE\Zuvdex in the registry store.
#include <string>
#include <string_view>

namespace webpage {

inline constexpr std::u16string_view DefaultWordLinkBase = u"https://dict.zuvdex.example";

// The setting when it is an http or https address that the page can quote; otherwise the default.
std::u16string wordLinkBase();

}  // namespace webpage
