#pragma once
// VARIANT for the automation types that our objects exchange: empty, 16- and 32-bit integers,
// doubles, BSTR, boolean, dispatch pointers, error codes, and references to a BSTR or a 32-bit
// integer.
#include <cstdint>

#include "bstr.h"
#include "hresult.h"

namespace platform::com {

class IDispatch;

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_BYREF = 0x4000;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint16_t reserved3 = 0;
    union {
        int16_t iVal;
        int32_t lVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IDispatch* pdispVal;
        BSTR* pbstrVal;  // VT_BYREF | VT_BSTR
        int32_t* plVal;  // VT_BYREF | VT_I4
        uint64_t bits = 0;
    };
};

void variantInit(VARIANT& v);
// Frees what the variant owns (its BSTR, its reference on a dispatch pointer; never what a
// reference points to) and leaves it empty. DISP_E_BADVARTYPE for a type outside the list
// above (the variant is left as it was).
HRESULT variantClear(VARIANT& v);
// dst becomes a copy of src, with its own BSTR and its own reference on a dispatch pointer.
HRESULT variantCopy(VARIANT& dst, const VARIANT& src);
// dst (cleared first) becomes src converted to type (VT_I2, VT_I4, VT_BSTR or VT_BOOL), in the
// manner of automation: a reference is read through, numbers and booleans convert to each other
// (true is -1), numbers to and from decimal text, empty to 0, "" or false. A double converts to
// the integer types rounded to the nearest (halves to even) and to its shortest decimal text;
// nothing converts to a double (no method of ours takes one).
// DISP_E_TYPEMISMATCH when there is no such conversion, DISP_E_OVERFLOW when the value does not
// fit, DISP_E_BADVARTYPE for an unknown type.
HRESULT changeType(VARIANT& dst, const VARIANT& src, VARTYPE type);

// Variant constructors for callers that build argument lists.
VARIANT makeI4(int32_t value);
VARIANT makeI2(int16_t value);
VARIANT makeR8(double value);
VARIANT makeBool(bool value);
// Takes ownership of text.
VARIANT makeBstr(BSTR text);
VARIANT makeBstrRef(BSTR* text);
VARIANT makeI4Ref(int32_t* value);

// Owns one VARIANT and clears it when it ends.
class ScopedVariant {
public:
    ScopedVariant() = default;
    explicit ScopedVariant(const VARIANT& owned) : v_(owned) {}
    ~ScopedVariant() { variantClear(v_); }
    ScopedVariant(ScopedVariant&& other) noexcept : v_(other.v_) { variantInit(other.v_); }
    ScopedVariant& operator=(ScopedVariant&& other) noexcept
    {
        if (this != &other) {
            variantClear(v_);
            v_ = other.v_;
            variantInit(other.v_);
        }
        return *this;
    }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;

    VARIANT& get() { return v_; }
    const VARIANT& get() const { return v_; }
    VARIANT* operator->() { return &v_; }
    const VARIANT* operator->() const { return &v_; }

private:
    VARIANT v_{};
};

}  // namespace platform::com
