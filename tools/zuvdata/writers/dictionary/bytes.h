#pragma once
// Little-endian appends shared by the dictionary writers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dictionary/dictionary_writers.h"

namespace zuvdata::dictionary::detail {

inline void put16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}
inline void putUnits(Bytes& out, std::u16string_view units)
{
    for (char16_t u : units) put16(out, u);
}
// The units in a field of fieldUnits units, ended by NUL and padded with zeros.
inline void putUnitField(Bytes& out, std::u16string_view units, size_t fieldUnits, const char* what)
{
    if (units.size() >= fieldUnits) throw std::invalid_argument(std::string(what) + " does not fit its field");
    putUnits(out, units);
    for (size_t i = units.size(); i < fieldUnits; ++i) put16(out, 0);
}
// The bytes in a field of fieldBytes bytes, ended by NUL and padded with zeros.
inline void putByteField(Bytes& out, std::string_view bytes, size_t fieldBytes, const char* what)
{
    if (bytes.size() >= fieldBytes || bytes.find('\0') != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " does not fit its field");
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), fieldBytes - bytes.size(), 0);
}

}  // namespace zuvdata::dictionary::detail
