#pragma once
// IDispatch served from an interface's description: names to DISPIDs, and the arguments of an
// Invoke checked and converted to the method's parameter types. The object then calls its own
// method with the converted arguments.
#include <vector>

#include "typelib.h"

namespace platform::com {

// GetIDsOfNames: names[0] is a method name, compared without regard to ASCII case; named
// arguments are not supported, so further names are unknown. DISP_E_UNKNOWNNAME with
// DISPID_UNKNOWN for each name not found.
HRESULT dispatchIdsOfNames(const InterfaceDesc& iface, const char16_t* const* names, uint32_t count, DISPID* ids);

// The method of an Invoke and its arguments in declaration order, each of its parameter's type.
struct DispatchCall {
    const MethodDesc* method = nullptr;
    std::vector<ScopedVariant> args;
};

// Checks an Invoke: iid must be IID_NULL, the DISPID a method of iface called with
// DISPATCH_METHOD, no named arguments, as many arguments as parameters, each convertible
// (argErr receives the index of the first one that is not). A parameter of a VT_BYREF type
// takes only an argument of exactly that type, with a reference; call.args then holds the same
// reference. Empties result when it is given.
HRESULT prepareDispatchCall(const InterfaceDesc& iface, DISPID id, const GUID& iid, uint16_t flags,
                            const DISPPARAMS* params, VARIANT* result, uint32_t* argErr, DispatchCall& call);

// IDispatch for a dual interface described by Description: the object derives from
// DispatchImpl<IItsInterface, ItsDescription> and implements callMethod, which runs one checked
// call through its own methods.
template <class Interface, const InterfaceDesc& Description>
class DispatchImpl : public Interface {
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, uint32_t, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(const GUID& iid, const char16_t* const* names, uint32_t count, uint32_t,
                          DISPID* ids) override
    {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        return dispatchIdsOfNames(Description, names, count, ids);
    }
    HRESULT Invoke(DISPID id, const GUID& iid, uint32_t, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, uint32_t* argErr) override
    {
        DispatchCall call;
        HRESULT hr = prepareDispatchCall(Description, id, iid, flags, params, result, argErr, call);
        return failed(hr) ? hr : callMethod(call, result);
    }

protected:
    ~DispatchImpl() = default;
    virtual HRESULT callMethod(DispatchCall& call, VARIANT* result) = 0;
};

}  // namespace platform::com
