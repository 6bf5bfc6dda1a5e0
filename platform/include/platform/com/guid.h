#pragma once
// GUIDs (class, interface and library ids) and their braced text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", as the registry holds them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    bool operator==(const GUID&) const = default;
};

namespace detail {

constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the hex digits text[from, from + count) into value; false on a non-digit.
constexpr bool readHex(std::string_view text, size_t from, size_t count, uint64_t& value)
{
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

}  // namespace detail

// The GUID of a braced text (hex digits in either case); nullopt for anything else.
constexpr std::optional<GUID> parseGuid(std::string_view text)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    GUID guid;
    uint64_t value = 0;
    if (!detail::readHex(text, 1, 8, value)) return std::nullopt;
    guid.data1 = static_cast<uint32_t>(value);
    if (!detail::readHex(text, 10, 4, value)) return std::nullopt;
    guid.data2 = static_cast<uint16_t>(value);
    if (!detail::readHex(text, 15, 4, value)) return std::nullopt;
    guid.data3 = static_cast<uint16_t>(value);
    constexpr size_t byteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!detail::readHex(text, byteAt[i], 2, value)) return std::nullopt;
        guid.data4[i] = static_cast<uint8_t>(value);
    }
    return guid;
}

// A GUID written in the code; a malformed text does not compile.
consteval GUID guidOf(std::string_view text)
{
    auto guid = parseGuid(text);
    if (!guid) throw "malformed GUID text";
    return *guid;
}

// The braced text with upper-case hex digits.
std::string formatGuid(const GUID& guid);

inline constexpr GUID GUID_NULL{};
inline constexpr GUID IID_NULL{};

}  // namespace platform::com
