#pragma once
// Little-endian appends and patches on a byte vector, shared by the code-book writers.
#include <cstdint>
#include <string_view>

#include "codebook/codebook_writers.h"

namespace zuvdata::codebook::detail {

inline void put8(Bytes& out, uint8_t v) { out.push_back(v); }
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
inline void putText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
inline void putUnits(Bytes& out, std::u16string_view units)
{
    for (char16_t u : units) put16(out, u);
}
inline void patch32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The header and empty slot index of a code book; the caller appends the area.
inline Bytes bookHeaderAndIndex()
{
    Bytes out(BookAreaStart, 0);
    patch32(out, BookIndexOffsetField, BookHeaderSize);
    patch32(out, BookIndexSizeField, SlotCount * 4);
    return out;
}

}  // namespace zuvdata::codebook::detail
