/*
 * Allocates strings as one malloc block holding a 32-bit byte count, the UTF-16 units and a
 * terminating zero unit, and hands out a pointer to the first unit. Freeing and length reading
 * step back over the count, so they take only pointers made here.
 */
#include <platform/com/bstr.h>

#include <cstdlib>
#include <cstring>

namespace platform::com {

namespace {

// The length prefix sits just before the first unit.
constexpr size_t PrefixBytes = sizeof(uint32_t);
// Keeps count, units and terminator within 32 bits, so length * 2 in sysAllocStringLen cannot
// overflow.
constexpr uint32_t MaxUnits = (UINT32_MAX - PrefixBytes - sizeof(char16_t)) / sizeof(char16_t);

uint8_t* blockOf(const char16_t* text) { return reinterpret_cast<uint8_t*>(const_cast<char16_t*>(text)) - PrefixBytes; }

}  // namespace

BSTR sysAllocString(const char16_t* text)
{
    if (!text) return nullptr;
    size_t length = 0;
    while (text[length] != 0) ++length;
    if (length > MaxUnits) return nullptr;
    return sysAllocStringLen(text, static_cast<uint32_t>(length));
}

BSTR sysAllocStringLen(const char16_t* text, uint32_t length)
{
    if (length > MaxUnits) return nullptr;
    uint32_t bytes = length * sizeof(char16_t);
    auto* block = static_cast<uint8_t*>(std::malloc(PrefixBytes + bytes + sizeof(char16_t)));
    if (!block) return nullptr;
    std::memcpy(block, &bytes, PrefixBytes);
    auto* units = reinterpret_cast<char16_t*>(block + PrefixBytes);
    if (text)
        std::memcpy(units, text, bytes);
    else
        std::memset(units, 0, bytes);
    units[length] = 0;
    return units;
}

void sysFreeString(BSTR text)
{
    if (text) std::free(blockOf(text));
}

uint32_t sysStringLen(const char16_t* text)
{
    if (!text) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, blockOf(text), PrefixBytes);
    // The length comes from the stored count, not a scan, so zero units inside the text are
    // counted.
    return bytes / sizeof(char16_t);
}

}  // namespace platform::com
