/*
 * Creates, copies, clears and converts VARIANTs over the fixed set of types that knownType admits;
 * any other vt gives DISP_E_BADVARTYPE. changeType first unwraps a by-reference argument with
 * readThrough and then takes one route: a plain copy, text from a double, empty text from
 * VT_EMPTY, or a trip through a 64-bit integer (toInteger then fromInteger) for the integer,
 * boolean and text types. A variant owns its BSTR and its IDispatch reference, and variantClear
 * frees them. By-reference variants own nothing they point to.
 */
#include <platform/com/variant.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <platform/com/interfaces.h>

namespace platform::com {

namespace {

bool knownType(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_BYREF | VT_BSTR:
    case VT_BYREF | VT_I4:
        return true;
    default:
        return false;
    }
}

// The value that src holds, read through a reference; a borrowed BSTR.
HRESULT readThrough(const VARIANT& src, VARIANT& value)
{
    if (!knownType(src.vt)) return DISP_E_BADVARTYPE;
    // For a value held directly this is a shallow copy, so its BSTR still belongs to src.
    // changeType copies the value again before it reaches dst.
    value = src;
    if (src.vt == (VT_BYREF | VT_BSTR)) {
        if (!src.pbstrVal) return E_POINTER;
        value.vt = VT_BSTR;
        value.bstrVal = *src.pbstrVal;
    } else if (src.vt == (VT_BYREF | VT_I4)) {
        if (!src.plVal) return E_POINTER;
        value.vt = VT_I4;
        value.lVal = *src.plVal;
    }
    return S_OK;
}

// Decimal text with optional blanks around it and an optional sign.
HRESULT parseInteger(std::u16string_view text, int64_t& number)
{
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return DISP_E_TYPEMISMATCH;
    std::string ascii;
    for (char16_t c : text) {
        // Units above ASCII are refused before narrowing, so none can turn into a digit by
        // truncation.
        if (c > 0x7F) return DISP_E_TYPEMISMATCH;
        ascii += static_cast<char>(c);
    }
    // from_chars accepts a leading minus but not a plus, so a plus is skipped by hand. "+-5" would
    // then parse as -5, which the check below refuses.
    size_t start = ascii[0] == '+' ? 1 : 0;
    auto [end, error] = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), number);
    // A value outside int64_t, such as 9223372036854775808, is an overflow rather than a type
    // mismatch.
    if (error == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    if (error != std::errc() || end != ascii.data() + ascii.size()) return DISP_E_TYPEMISMATCH;
    if (start == 1 && ascii.size() > 1 && ascii[1] == '-') return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT toInteger(const VARIANT& value, int64_t& number)
{
    switch (value.vt) {
    case VT_EMPTY: number = 0; return S_OK;
    case VT_I2: number = value.iVal; return S_OK;
    case VT_I4: number = value.lVal; return S_OK;
    case VT_BOOL: number = value.boolVal ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_BSTR: return parseInteger(bstrView(value.bstrVal), number);
    case VT_R8: {
        // Beyond ±2^62 no integer type fits anyway; NaN fails the comparison too.
        const double rounded = std::nearbyint(value.dblVal);
        if (!(std::fabs(rounded) < 0x1p62)) return DISP_E_OVERFLOW;
        number = static_cast<int64_t>(rounded);
        return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT fromInteger(int64_t number, VARTYPE type, VARIANT& out)
{
    switch (type) {
    case VT_I2:
        // Each integer target is checked against its own range: 40000 fits VT_I4 but gives
        // DISP_E_OVERFLOW for VT_I2.
        if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
            return DISP_E_OVERFLOW;
        out = makeI2(static_cast<int16_t>(number));
        return S_OK;
    case VT_I4:
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return DISP_E_OVERFLOW;
        out = makeI4(static_cast<int32_t>(number));
        return S_OK;
    case VT_BOOL:
        out = makeBool(number != 0);
        return S_OK;
    case VT_BSTR: {
        std::string digits = std::to_string(number);
        // to_string yields only ASCII digits and a minus sign, so each char widens unchanged: -42
        // becomes u"-42".
        std::u16string text(digits.begin(), digits.end());
        BSTR bstr = sysAllocString(std::u16string_view(text));
        if (!bstr) return E_OUTOFMEMORY;
        out = makeBstr(bstr);
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// The shortest decimal text that reads back as the same double.
HRESULT doubleText(double number, VARIANT& out)
{
    char digits[32];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    // to_chars fails only when the text does not fit the 32-char buffer.
    if (error != std::errc()) return DISP_E_TYPEMISMATCH;
    std::u16string text(digits, end);
    BSTR bstr = sysAllocString(std::u16string_view(text));
    if (!bstr) return E_OUTOFMEMORY;
    out = makeBstr(bstr);
    return S_OK;
}

}  // namespace

void variantInit(VARIANT& v) { v = VARIANT{}; }

HRESULT variantClear(VARIANT& v)
{
    if (!knownType(v.vt)) return DISP_E_BADVARTYPE;
    // By-reference variants match neither branch, since they do not own what they point to.
    if (v.vt == VT_BSTR)
        sysFreeString(v.bstrVal);
    else if (v.vt == VT_DISPATCH && v.pdispVal)
        v.pdispVal->Release();
    variantInit(v);
    return S_OK;
}

HRESULT variantCopy(VARIANT& dst, const VARIANT& src)
{
    if (&dst == &src) return S_OK;
    if (!knownType(src.vt)) return DISP_E_BADVARTYPE;
    // The copy is built before dst is cleared, so a failed allocation leaves dst as it was. A
    // VT_DISPATCH copy shares the pointer and holds one more reference.
    VARIANT copy = src;
    if (src.vt == VT_BSTR && src.bstrVal) {
        copy.bstrVal = sysAllocString(bstrView(src.bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if (src.vt == VT_DISPATCH && src.pdispVal) {
        src.pdispVal->AddRef();
    }
    HRESULT hr = variantClear(dst);
    if (failed(hr)) {
        // dst holds a type that variantClear refuses. The text or reference just taken for copy is
        // given back, and dst stays untouched.
        variantClear(copy);
        return hr;
    }
    dst = copy;
    return S_OK;
}

HRESULT changeType(VARIANT& dst, const VARIANT& src, VARTYPE type)
{
    if (!knownType(type)) return DISP_E_BADVARTYPE;
    VARIANT value;
    HRESULT hr = readThrough(src, value);
    if (failed(hr)) return hr;
    VARIANT converted;
    // The branch order matters. VT_R8 as a target is reached only for a different source type, so
    // only R8 to R8 succeeds. VT_BOOL to text is refused before the integer route could turn it
    // into digits.
    if (value.vt == type) {
        hr = variantCopy(converted, value);
    } else if (value.vt == VT_BOOL && type == VT_BSTR) {
        hr = DISP_E_TYPEMISMATCH;
    } else if (type == VT_R8) {
        hr = DISP_E_TYPEMISMATCH;
    } else if (value.vt == VT_R8 && type == VT_BSTR) {
        hr = doubleText(value.dblVal, converted);
    } else if (value.vt == VT_EMPTY && type == VT_BSTR) {
        converted = makeBstr(sysAllocString(u""));
        hr = converted.bstrVal ? S_OK : E_OUTOFMEMORY;
    } else {
        int64_t number = 0;
        hr = toInteger(value, number);
        if (succeeded(hr)) hr = fromInteger(number, type, converted);
    }
    if (failed(hr)) return hr;
    // converted is complete before dst is touched, so dst may be src itself.
    variantClear(dst);
    dst = converted;
    return S_OK;
}

VARIANT makeI4(int32_t value)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT makeI2(int16_t value)
{
    VARIANT v;
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT makeR8(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT makeBool(bool value)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT makeBstr(BSTR text)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

VARIANT makeBstrRef(BSTR* text)
{
    VARIANT v;
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = text;
    return v;
}

VARIANT makeI4Ref(int32_t* value)
{
    VARIANT v;
    v.vt = VT_BYREF | VT_I4;
    v.plVal = value;
    return v;
}

}  // namespace platform::com
