#pragma once
// BSTR: a UTF-16 text preceded by its length in bytes (32 bits) and followed by a terminator.
// The pointer addresses the first unit, so a BSTR reads like a terminated text; it may hold
// zeros of its own, and a null BSTR is the empty text.
#include <cstdint>
#include <string_view>

namespace platform::com {

using BSTR = char16_t*;

// A new BSTR with the units up to the terminator; null for a null text or when memory fails.
BSTR sysAllocString(const char16_t* text);
// A new BSTR of length units copied from text (zeros when text is null); null when memory fails.
BSTR sysAllocStringLen(const char16_t* text, uint32_t length);
inline BSTR sysAllocString(std::u16string_view text)
{
    return text.size() > UINT32_MAX ? nullptr : sysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}
// Frees a BSTR from sysAllocString*; null is allowed.
void sysFreeString(BSTR text);
// The length in units (zeros of its own included); 0 for null.
uint32_t sysStringLen(const char16_t* text);
inline std::u16string_view bstrView(const char16_t* text) { return {text ? text : u"", sysStringLen(text)}; }

// Owns one BSTR and frees it when it ends.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : text_(sysAllocString(text)) {}
    ~Bstr() { sysFreeString(text_); }
    Bstr(Bstr&& other) noexcept : text_(other.release()) {}
    Bstr& operator=(Bstr&& other) noexcept
    {
        if (this != &other) reset(other.release());
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return text_; }
    std::u16string_view view() const { return bstrView(text_); }
    // For an out argument: frees what it holds and lends its slot.
    BSTR* out()
    {
        reset(nullptr);
        return &text_;
    }
    BSTR release()
    {
        BSTR text = text_;
        text_ = nullptr;
        return text;
    }
    void reset(BSTR text)
    {
        sysFreeString(text_);
        text_ = text;
    }

private:
    BSTR text_ = nullptr;
};

}  // namespace platform::com
