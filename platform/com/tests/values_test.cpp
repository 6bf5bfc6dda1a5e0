// GUID text, BSTR layout and VARIANT conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <platform/com.h>

using namespace platform::com;

namespace {

// guidOf works at compile time: data1 to data3 are the first three groups read as numbers, and
// data4 holds the last two groups' bytes in text order, so data4[0] comes from "8892" and data4[7]
// is the last byte.
constexpr GUID PlayClass = guidOf("{E4519225-71D2-42D7-8892-DD096C0F8D83}");
static_assert(PlayClass.data1 == 0xE4519225 && PlayClass.data2 == 0x71D2 && PlayClass.data3 == 0x42D7);
static_assert(PlayClass.data4[0] == 0x88 && PlayClass.data4[1] == 0x92 && PlayClass.data4[7] == 0x83);

TEST(GuidText, ParsesEitherCaseAndFormatsUpperCase)
{
    auto guid = parseGuid("{688cee22-5a45-41c8-b886-f82c4786fc77}");
    ASSERT_TRUE(guid);
    // Lower case is accepted on input, and output is always braced upper case.
    EXPECT_EQ(formatGuid(*guid), "{688CEE22-5A45-41C8-B886-F82C4786FC77}");
    EXPECT_EQ(formatGuid(PlayClass), "{E4519225-71D2-42D7-8892-DD096C0F8D83}");
    EXPECT_EQ(formatGuid(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidText, RefusesAnythingButTheBracedForm)
{
    // Refused: empty text, no braces, a last group one digit short or one digit long, a misplaced
    // hyphen, a non-hex digit, a trailing blank, parentheses and a sign.
    for (const char* text : {"", "E4519225-71D2-42D7-8892-DD096C0F8D83", "{E4519225-71D2-42D7-8892-DD096C0F8D8}",
                             "{E4519225-71D2-42D7-8892-DD096C0F8D833}", "{E4519225-71D2-42D7-8892DD096C0F8D83-}",
                             "{E4519225-71D2-42D7-8892-DD096C0F8D8G}", "{E4519225-71D2-42D7-8892-DD096C0F8D83} ",
                             "(E4519225-71D2-42D7-8892-DD096C0F8D83)", "{+4519225-71D2-42D7-8892-DD096C0F8D83}"})
        EXPECT_FALSE(parseGuid(text)) << text;
}

TEST(Bstr, IsLengthPrefixedAndTerminated)
{
    BSTR text = sysAllocStringLen(u"a\0b", 3);
    ASSERT_NE(text, nullptr);
    uint32_t prefix;
    // The four bytes before the pointer hold the length in bytes, not counting the terminator: 3
    // units of 2 bytes give 6.
    std::memcpy(&prefix, reinterpret_cast<const uint8_t*>(text) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(sysStringLen(text), 3u);
    // An embedded zero is kept, since the length comes from the prefix and not from a terminator.
    EXPECT_EQ(bstrView(text), std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(text[3], 0);
    sysFreeString(text);

    // With no source text, the string is allocated at the given length and filled with zeros.
    BSTR zeros = sysAllocStringLen(nullptr, 2);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros[0], 0);
    EXPECT_EQ(sysStringLen(zeros), 2u);
    sysFreeString(zeros);

    BSTR upToTerminator = sysAllocString(u"你好");
    // Without a length, allocation counts up to the terminator: two units here.
    EXPECT_EQ(sysStringLen(upToTerminator), 2u);
    sysFreeString(upToTerminator);

    // Null is accepted everywhere: no allocation, length 0, an empty view and a free that does
    // nothing.
    EXPECT_EQ(sysAllocString(static_cast<const char16_t*>(nullptr)), nullptr);
    EXPECT_EQ(sysStringLen(nullptr), 0u);
    EXPECT_EQ(bstrView(nullptr), u"");
    sysFreeString(nullptr);
}

TEST(Bstr, OwnerFreesWhatItHeldWhenLentAsOutArgument)
{
    Bstr text(u"first");
    // Lending the slot frees "first" and clears it, so writing into it cannot leak the old string.
    BSTR* slot = text.out();
    EXPECT_EQ(*slot, nullptr);
    *slot = sysAllocString(u"second");
    EXPECT_EQ(text.view(), u"second");
}

// An IDispatch that only counts its references.
class CountedDispatch final : public IDispatch {
public:
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, uint32_t, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const*, uint32_t, uint32_t, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, const GUID&, uint32_t, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, uint32_t*) override
    {
        return E_NOTIMPL;
    }
    uint32_t references = 1;
};

TEST(Variant, CopyAndClearOwnTheirBstrAndDispatchReference)
{
    CountedDispatch object;
    VARIANT dispatch;
    dispatch.vt = VT_DISPATCH;
    dispatch.pdispVal = &object;
    VARIANT copy;
    // Copying a dispatch variant adds a reference, 1 to 2, and clearing the copy releases it and
    // leaves VT_EMPTY.
    ASSERT_EQ(variantCopy(copy, dispatch), S_OK);
    EXPECT_EQ(object.references, 2u);
    EXPECT_EQ(variantClear(copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(object.references, 1u);

    ScopedVariant text(makeBstr(sysAllocString(u"ma1")));
    ScopedVariant textCopy;
    ASSERT_EQ(variantCopy(textCopy.get(), text.get()), S_OK);
    // A copied BSTR is a new allocation with the same text.
    EXPECT_NE(textCopy->bstrVal, text->bstrVal);
    EXPECT_EQ(bstrView(textCopy->bstrVal), u"ma1");

    // A reference is not the variant's to free.
    Bstr held(u"kept");
    VARIANT reference = makeBstrRef(held.out());
    *reference.pbstrVal = sysAllocString(u"kept");
    EXPECT_EQ(variantClear(reference), S_OK);
    EXPECT_EQ(held.view(), u"kept");

    VARIANT unknownType;
    unknownType.vt = 0x7777;
    // An unknown type is refused, and the variant is left exactly as it was.
    EXPECT_EQ(variantClear(unknownType), DISP_E_BADVARTYPE);
    EXPECT_EQ(unknownType.vt, 0x7777);
}

// One row of the conversion table: the source, the type asked for, the expected code and the
// expected result as text.
struct Conversion {
    std::string name;
    VARIANT source;
    VARTYPE target;
    HRESULT expected;
    std::u16string text;  // the result as text: a BSTR's units or a number's decimal form
};

// Booleans are prefixed with "bool" so that -1 as a boolean and -1 as a number read differently;
// other types give "type" and their number.
std::u16string describe(const VARIANT& v)
{
    std::string number;
    switch (v.vt) {
    case VT_BSTR: return std::u16string(bstrView(v.bstrVal));
    case VT_I2: number = std::to_string(v.iVal); break;
    case VT_I4: number = std::to_string(v.lVal); break;
    case VT_BOOL: number = "bool " + std::to_string(v.boolVal); break;
    default: number = "type " + std::to_string(v.vt);
    }
    return std::u16string(number.begin(), number.end());
}

TEST(Variant, ChangeTypeConvertsAsAutomationDoes)
{
    Bstr referenced(u"shi");
    BSTR referencedText = referenced.get();
    int32_t referencedNumber = 3;
    VARIANT empty;
    VARIANT error;
    error.vt = VT_ERROR;
    error.scode = DISP_E_PARAMNOTFOUND;
    VARIANT badType;
    badType.vt = 0x7777;
    VARIANT nullReference = makeI4Ref(nullptr);
    // The sources' BSTRs are freed by the table's owner below.
    std::vector<Conversion> table = {
        {"number to text", makeI4(-42), VT_BSTR, S_OK, u"-42"},
        {"text with blanks to number", makeBstr(sysAllocString(u" -7 ")), VT_I4, S_OK, u"-7"},
        {"text with a plus sign", makeBstr(sysAllocString(u"+12")), VT_I4, S_OK, u"12"},
        {"text that is not a number", makeBstr(sysAllocString(u"12x")), VT_I4, DISP_E_TYPEMISMATCH, u""},
        {"plus and minus", makeBstr(sysAllocString(u"+-1")), VT_I4, DISP_E_TYPEMISMATCH, u""},
        {"empty text to number", makeBstr(sysAllocString(u"")), VT_I4, DISP_E_TYPEMISMATCH, u""},
        {"text beyond 32 bits", makeBstr(sysAllocString(u"2147483648")), VT_I4, DISP_E_OVERFLOW, u""},
        {"text far beyond 64 bits", makeBstr(sysAllocString(u"123456789012345678901234567890")), VT_I4,
         DISP_E_OVERFLOW, u""},
        {"wide digits", makeBstr(sysAllocString(u"１")), VT_I4, DISP_E_TYPEMISMATCH, u""},
        {"32 bits to 16 that fit", makeI4(-32768), VT_I2, S_OK, u"-32768"},
        {"32 bits to 16 that do not fit", makeI4(40000), VT_I2, DISP_E_OVERFLOW, u""},
        {"true to number", makeBool(true), VT_I4, S_OK, u"-1"},
        {"number to boolean", makeI2(5), VT_BOOL, S_OK, u"bool -1"},
        {"zero to boolean", makeI4(0), VT_BOOL, S_OK, u"bool 0"},
        {"boolean to text", makeBool(true), VT_BSTR, DISP_E_TYPEMISMATCH, u""},
        {"empty to text", empty, VT_BSTR, S_OK, u""},
        {"empty to number", empty, VT_I4, S_OK, u"0"},
        {"text by reference", makeBstrRef(&referencedText), VT_BSTR, S_OK, u"shi"},
        {"number by reference to text", makeI4Ref(&referencedNumber), VT_BSTR, S_OK, u"3"},
        {"null reference", nullReference, VT_I4, E_POINTER, u""},
        {"error code to number", error, VT_I4, DISP_E_TYPEMISMATCH, u""},
        {"double rounds to the nearest", makeR8(2.6), VT_I4, S_OK, u"3"},
        {"double's halves round to even", makeR8(2.5), VT_I2, S_OK, u"2"},
        {"negative double's halves too", makeR8(-3.5), VT_I4, S_OK, u"-4"},
        {"double beyond 32 bits", makeR8(4294967296.0), VT_I4, DISP_E_OVERFLOW, u""},
        {"double that is not a number", makeR8(std::nan("")), VT_I4, DISP_E_OVERFLOW, u""},
        {"double to its shortest text", makeR8(0.1), VT_BSTR, S_OK, u"0.1"},
        {"number to double", makeI4(1), VT_R8, DISP_E_TYPEMISMATCH, u""},
        {"unknown source type", badType, VT_I4, DISP_E_BADVARTYPE, u""},
        {"unknown target type", makeI4(1), 0x7777, DISP_E_BADVARTYPE, u""},
    };
    for (Conversion& c : table) {
        // Each result starts as the number 99, so a failed conversion shows up as an untouched
        // target.
        ScopedVariant result(makeI4(99));
        HRESULT hr = changeType(result.get(), c.source, c.target);
        EXPECT_EQ(hr, c.expected) << c.name;
        if (hr == S_OK) {
            EXPECT_EQ(result->vt, c.target) << c.name;
            EXPECT_EQ(describe(result.get()), c.text) << c.name;
            if (c.source.vt == VT_BSTR) {
                // A text result must be a new string, never the source's own BSTR.
                EXPECT_NE(result->bstrVal, c.source.bstrVal) << c.name;
            }
        } else {
            EXPECT_EQ(describe(result.get()), u"99") << c.name << ": a failed conversion leaves the target alone";
        }
        // Only owned BSTR sources are freed here; the by-reference ones belong to the locals
        // above.
        if (c.source.vt == VT_BSTR) variantClear(c.source);
    }
}

TEST(Variant, ChangeTypeInPlace)
{
    VARIANT v = makeBstr(sysAllocString(u"15"));
    // Source and target may be the same variant: the string "15" is replaced by the number 15.
    ASSERT_EQ(changeType(v, v, VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 15);
}

}  // namespace
