#pragma once
// Names of sections and mutexes become parts of host names: every byte outside [A-Za-z0-9._-]
// is written as %XX, so no name can reach another folder or clash with a differently spelt one.
#include <string>
#include <string_view>

namespace platform::detail {

inline std::string encodeName(std::string_view name)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                     c == '-';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

}  // namespace platform::detail
