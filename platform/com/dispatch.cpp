/*
 * Serves IDispatch from an InterfaceDesc. dispatchIdsOfNames matches method names without regard
 * to ASCII case. prepareDispatchCall checks an Invoke request and fills a DispatchCall with the
 * method and its arguments, converted to the declared types and put in declaration order.
 */
#include <platform/com/dispatch.h>

namespace platform::com {

namespace {

// Only A to Z are folded, so a non-ASCII unit matches only itself.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Given must end exactly where name ends: "Spea" stops at its terminator, and "Speak2" fails the
// final check.
bool sameName(const char16_t* given, std::string_view name)
{
    size_t i = 0;
    for (; i < name.size(); ++i)
        if (given[i] == 0 || foldAscii(given[i]) != foldAscii(static_cast<unsigned char>(name[i]))) return false;
    return given[i] == 0;
}

const MethodDesc* findMethod(const InterfaceDesc& iface, DISPID id)
{
    for (const MethodDesc& method : iface.methods)
        if (method.id == id) return &method;
    return nullptr;
}

// The argument as the parameter's type: a reference passes through when its type is exactly the
// parameter's, a value is converted.
HRESULT argument(const VARIANT& given, VARTYPE type, VARIANT& arg)
{
    if (!(type & VT_BYREF)) return changeType(arg, given, type);
    if (given.vt != type) return DISP_E_TYPEMISMATCH;
    bool reference = type == (VT_BYREF | VT_BSTR) ? given.pbstrVal != nullptr : given.plVal != nullptr;
    if (!reference) return E_POINTER;
    arg = given;
    return S_OK;
}

}  // namespace

HRESULT dispatchIdsOfNames(const InterfaceDesc& iface, const char16_t* const* names, uint32_t count, DISPID* ids)
{
    if (count == 0) return E_INVALIDARG;
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (uint32_t i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Only the first name is looked up. Any later name, such as an argument's, stays
        // DISPID_UNKNOWN and makes the answer DISP_E_UNKNOWNNAME while ids[0] keeps its match.
        if (i == 0 && names[0]) {
            for (const MethodDesc& method : iface.methods)
                if (sameName(names[0], method.name)) ids[0] = method.id;
        }
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT prepareDispatchCall(const InterfaceDesc& iface, DISPID id, const GUID& iid, uint16_t flags,
                            const DISPPARAMS* params, VARIANT* result, uint32_t* argErr, DispatchCall& call)
{
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    const MethodDesc* method = findMethod(iface, id);
    // The method bit is enough: METHOD together with PROPERTYGET is accepted.
    if (!method || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_POINTER;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (params->cArgs != method->params.size()) return DISP_E_BADPARAMCOUNT;
    if (params->cArgs != 0 && !params->rgvarg) return E_POINTER;

    call.method = method;
    call.args.clear();
    call.args.resize(params->cArgs);
    for (uint32_t i = 0; i < params->cArgs; ++i) {
        uint32_t position = params->cArgs - 1 - i;  // the last argument comes first
        HRESULT hr = argument(params->rgvarg[position], method->params[i].type, call.args[i].get());
        if (failed(hr)) {
            // argErr gets the index into rgvarg, not the parameter's: with two arguments, a
            // failing parameter 0 reports 1.
            if (argErr) *argErr = position;
            call.args.clear();
            return hr;
        }
    }
    // The result is reset only once every argument has converted.
    if (result) variantInit(*result);
    return S_OK;
}

}  // namespace platform::com
