// IDispatch served from an interface's description: names, and the checks and conversions of
// an Invoke's arguments.
#include <gtest/gtest.h>

#include <string>

#include <platform/com.h>

using namespace platform::com;

namespace {

constexpr ParamDesc speakParams[] = {{"hz", VT_BSTR}};
constexpr ParamDesc countParams[] = {{"number", VT_I4}, {"text", VT_BSTR}};
constexpr ParamDesc fetchParams[] = {{"text", VT_BYREF | VT_BSTR}, {"position", VT_BYREF | VT_I4}};
// Speak takes one BSTR, Count takes an I4 then a BSTR, and Fetch takes a BSTR and an I4 by
// reference; the DISPIDs 1, 2 and 7 need not run in sequence.
constexpr MethodDesc methods[] = {
    {1, "Speak", "", speakParams},
    {2, "Count", "", countParams},
    {7, "Fetch", "", fetchParams},
};
constexpr InterfaceDesc sample{guidOf("{AAAAAAAA-0000-0000-0000-000000000003}"), "ISample", "", true, true, methods};

TEST(DispatchNames, AreFoundWithoutRegardToCase)
{
    // Matching folds ASCII case on both sides, so sPEAK finds Speak.
    const char16_t* names[] = {u"sPEAK"};
    DISPID id = 0;
    EXPECT_EQ(dispatchIdsOfNames(sample, names, 1, &id), S_OK);
    EXPECT_EQ(id, 1);

    const char16_t* fetch[] = {u"Fetch"};
    EXPECT_EQ(dispatchIdsOfNames(sample, fetch, 1, &id), S_OK);
    EXPECT_EQ(id, 7);
}

TEST(DispatchNames, UnknownNamesAnswerDispidUnknown)
{
    for (const char16_t* name : {u"Speak2", u"Spea", u"", u"Speak\u0130"}) {
        const char16_t* names[] = {name};
        DISPID id = 0;
        EXPECT_EQ(dispatchIdsOfNames(sample, names, 1, &id), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, DISPID_UNKNOWN);
    }
    // Argument names are not served.
    const char16_t* withArgument[] = {u"Speak", u"hz"};
    DISPID ids[2] = {0, 0};
    // Only the first name is looked up, so ids[0] is found yet the call fails on ids[1].
    EXPECT_EQ(dispatchIdsOfNames(sample, withArgument, 2, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    const char16_t* nullName[] = {nullptr};
    DISPID id = 0;
    EXPECT_EQ(dispatchIdsOfNames(sample, nullName, 1, &id), DISP_E_UNKNOWNNAME);
    // A zero count is refused before the pointers are checked.
    EXPECT_EQ(dispatchIdsOfNames(sample, nullName, 0, &id), E_INVALIDARG);
    EXPECT_EQ(dispatchIdsOfNames(sample, nullptr, 1, &id), E_POINTER);
}

TEST(DispatchCallCheck, ConvertsArgumentsInDeclarationOrder)
{
    // Arguments travel last first.
    VARIANT args[] = {makeI2(12), makeBstr(sysAllocString(u"34"))};
    // rgvarg[1], the string "34", becomes parameter 0 (I4 34), and rgvarg[0], the I2 12, becomes
    // parameter 1 (the BSTR "12").
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result = makeI4(5);
    DispatchCall call;
    // PROPERTYGET beside METHOD is accepted, since the method bit is set.
    ASSERT_EQ(prepareDispatchCall(sample, 2, IID_NULL, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, &result,
                                  nullptr, call),
              S_OK);
    EXPECT_EQ(call.method, &methods[1]);
    ASSERT_EQ(call.args.size(), 2u);
    EXPECT_EQ(call.args[0]->vt, VT_I4);
    EXPECT_EQ(call.args[0]->lVal, 34);
    EXPECT_EQ(call.args[1]->vt, VT_BSTR);
    EXPECT_EQ(bstrView(call.args[1]->bstrVal), u"12");
    EXPECT_EQ(result.vt, VT_EMPTY);
    // args[1] holds the string allocated above.
    variantClear(args[1]);
}

TEST(DispatchCallCheck, PassesReferencesOfTheExactType)
{
    Bstr text;
    int32_t position = -1;
    // Reversed again: args[1], the BSTR reference, is Fetch's text and args[0] its position, so
    // writes through call.args land in text and position.
    VARIANT args[] = {makeI4Ref(&position), makeBstrRef(text.out())};
    DISPPARAMS params{args, nullptr, 2, 0};
    DispatchCall call;
    ASSERT_EQ(prepareDispatchCall(sample, 7, IID_NULL, DISPATCH_METHOD, &params, nullptr, nullptr, call), S_OK);
    *call.args[0]->pbstrVal = sysAllocString(u"你好");
    *call.args[1]->plVal = 1;
    call.args.clear();
    EXPECT_EQ(text.view(), u"你好");
    EXPECT_EQ(position, 1);

    // rgvarg[1] matches parameter 0, but rgvarg[0] is an I4 by value where parameter 1 wants an I4
    // reference, so argErr is that rgvarg index, 0.
    VARIANT byValue[] = {makeI4(0), makeBstrRef(text.out())};
    DISPPARAMS wrong{byValue, nullptr, 2, 0};
    uint32_t argErr = 99;
    EXPECT_EQ(prepareDispatchCall(sample, 7, IID_NULL, DISPATCH_METHOD, &wrong, nullptr, &argErr, call),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);

    // Here parameter 0, taken from rgvarg[1], is a BSTR reference with a null pointer.
    VARIANT nullReference[] = {makeI4Ref(&position), makeBstrRef(nullptr)};
    DISPPARAMS nulls{nullReference, nullptr, 2, 0};
    EXPECT_EQ(prepareDispatchCall(sample, 7, IID_NULL, DISPATCH_METHOD, &nulls, nullptr, &argErr, call), E_POINTER);
}

TEST(DispatchCallCheck, RefusesWhatTheMethodDoesNotTake)
{
    VARIANT one[] = {makeBstr(sysAllocString(u"ma1"))};
    VARIANT notANumber[] = {makeBstr(sysAllocString(u"x")), makeI4(1)};
    DISPID named = 0;
    struct Case {
        const char* name;
        DISPID id;
        GUID iid;
        uint16_t flags;
        DISPPARAMS params;
        HRESULT expected;
    };
    // Each case stops at a different check, in the order prepareDispatchCall makes them; the
    // property put fails on the method bit before its named argument is looked at, and "too many"
    // passes two arguments to Speak's one.
    const Case cases[] = {
        {"not IID_NULL", 1, IID_IDispatch, DISPATCH_METHOD, {one, nullptr, 1, 0}, DISP_E_UNKNOWNINTERFACE},
        {"unknown DISPID", 3, IID_NULL, DISPATCH_METHOD, {one, nullptr, 1, 0}, DISP_E_MEMBERNOTFOUND},
        {"property get", 1, IID_NULL, DISPATCH_PROPERTYGET, {one, nullptr, 1, 0}, DISP_E_MEMBERNOTFOUND},
        {"property put", 1, IID_NULL, DISPATCH_PROPERTYPUT, {one, &named, 1, 1}, DISP_E_MEMBERNOTFOUND},
        {"named argument", 1, IID_NULL, DISPATCH_METHOD, {one, &named, 1, 1}, DISP_E_NONAMEDARGS},
        {"too few", 1, IID_NULL, DISPATCH_METHOD, {one, nullptr, 0, 0}, DISP_E_BADPARAMCOUNT},
        {"too many", 1, IID_NULL, DISPATCH_METHOD, {notANumber, nullptr, 2, 0}, DISP_E_BADPARAMCOUNT},
        {"arguments missing", 1, IID_NULL, DISPATCH_METHOD, {nullptr, nullptr, 1, 0}, E_POINTER},
    };
    for (const Case& c : cases) {
        DispatchCall call;
        DISPPARAMS params = c.params;
        EXPECT_EQ(prepareDispatchCall(sample, c.id, c.iid, c.flags, &params, nullptr, nullptr, call), c.expected)
            << c.name;
        // Failing calls leave no arguments in call.
        EXPECT_TRUE(call.args.empty()) << c.name;
    }

    // Count(number, text) with "x" as the number: the number is the last of rgvarg.
    DispatchCall call;
    DISPPARAMS params{notANumber, nullptr, 2, 0};
    // params keeps the array's address, so this swap still changes what it reads: rgvarg becomes
    // {1, "x"}, and Count's number comes from "x" at rgvarg[1].
    std::swap(notANumber[0], notANumber[1]);
    uint32_t argErr = 99;
    EXPECT_EQ(prepareDispatchCall(sample, 2, IID_NULL, DISPATCH_METHOD, &params, nullptr, &argErr, call),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);
    EXPECT_TRUE(call.args.empty());
    // A null params is caught after the method is found.
    EXPECT_EQ(prepareDispatchCall(sample, 2, IID_NULL, DISPATCH_METHOD, nullptr, nullptr, &argErr, call), E_POINTER);

    variantClear(one[0]);
    // After the swap, the string sits in notANumber[1].
    variantClear(notANumber[1]);
}

}  // namespace
