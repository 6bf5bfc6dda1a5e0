#pragma once
// A small in-process server that only the tests load (ComTestServer.dll): one class, Echo, with
// a dual interface whose methods hand results back through references, as late-bound callers
// of a control do.
#include <platform/com.h>

namespace comtest {

using namespace platform::com;

inline constexpr GUID CLSID_Echo = guidOf("{4894C9CE-D183-4FC3-870A-66D20AA32F09}");
inline constexpr GUID IID_IEcho = guidOf("{BD3CB757-7784-4EDC-A55C-632299379FF5}");
inline constexpr GUID LIBID_EchoLib = guidOf("{7C54520C-29D3-4052-B054-1C5517DA2F3D}");

class IEcho : public IDispatch {
public:
    // DISPID 1: copy receives a new BSTR with text (what it held is freed).
    virtual HRESULT Echo(BSTR text, BSTR* copy) = 0;
    // DISPID 2: adds value to the object's total and answers the total.
    virtual HRESULT Add(int32_t value, int32_t* total) = 0;

protected:
    ~IEcho() = default;
};

}  // namespace comtest
