#include "wordlinkbase.h"

#include <algorithm>

#include <platform/codepage.h>
#include <platform/registry.h>

namespace webpage {

namespace {

// An address that stands inside a quoted attribute and in front of "/dic.htm": a scheme and a
// host (with port or path), no quotes, blanks, angle brackets or trailing slash.
bool usable(std::string_view address)
{
    const bool scheme = address.starts_with("http://") || address.starts_with("https://");
    const bool clean = std::none_of(address.begin(), address.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7F || c == '\'' || c == '"' || c == '<' || c == '>' || c == '\\';
    });
    return scheme && clean && address.size() <= 512 && !address.ends_with('/');
}

}  // namespace

std::u16string wordLinkBase()
{
    const std::optional<std::string> setting =
        platform::registry::queryString(platform::Hive::LocalMachine, "SOFTWARE\\Zuvdex", "WordLinkBase", 1024);
    if (setting && usable(*setting)) return platform::utf8ToUtf16(*setting);
    return std::u16string(DefaultWordLinkBase);
}

}  // namespace webpage
