/*
 * Builds the server that the tests load: an Echo object whose interface and IDispatch are both
 * driven by the constexpr descriptors, a class factory for it, and the exported entry points. The
 * object and the factory share one module-wide LockCount, and DllCanUnloadNow answers from that
 * count, so a live object, a held factory or a server lock all keep the module loaded. DllMain
 * must run first, because it stores the module handle that registration turns into the %MODULE%
 * path and the type library's path. Registering runs the registry script and then registers the
 * type library; unregistering runs the same script in reverse.
 */
#include "test_server.h"

#include <platform/loader.h>
#include <zuvexport.h>

namespace comtest {
namespace {

LockCount locks;
platform::ModuleHandle self = nullptr;

// Parameters are listed in declared order, not DISPPARAMS order; the ids 1 and 2 in echoMethods
// are the ones callMethod switches on.
constexpr ParamDesc echoParams[] = {{"text", VT_BSTR}, {"copy", VT_BYREF | VT_BSTR}};
constexpr ParamDesc addParams[] = {{"value", VT_I4}, {"total", VT_BYREF | VT_I4}};
constexpr MethodDesc echoMethods[] = {
    {1, "Echo", "method Echo", echoParams},
    {2, "Add", "method Add", addParams},
};
constexpr InterfaceDesc echoInterface{IID_IEcho, "IEcho", "IEcho Interface", true, true, echoMethods};
constexpr const InterfaceDesc* libraryInterfaces[] = {&echoInterface};
constexpr CoclassDesc libraryClasses[] = {{CLSID_Echo, "Echo", "Echo Class", true, &echoInterface}};
constexpr TypeLibDesc echoLibrary{LIBID_EchoLib, "ECHOLib", "Echo 1.0 Type Library", 1, 0, 0, "win32",
                                  "stdole2.tlb", libraryInterfaces, libraryClasses};

// On unregistering, the NoRemove mark keeps the shared CLSID key while the class, ProgID and
// version-independent ProgID keys go, which is what the registration test checks; %MODULE% is
// replaced from variables().
constexpr char registryScript[] = R"rgs(
HKCR
{
	ComTest.Echo.1 = s 'Echo Class'
	{
		CLSID = s '{4894C9CE-D183-4FC3-870A-66D20AA32F09}'
	}
	ComTest.Echo = s 'Echo Class'
	{
		CurVer = s 'ComTest.Echo.1'
	}
	NoRemove CLSID
	{
		ForceRemove {4894C9CE-D183-4FC3-870A-66D20AA32F09} = s 'Echo Class'
		{
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
		}
	}
}
)rgs";

class EchoObject final : public ObjectRoot<DispatchImpl<IEcho, echoInterface>> {
public:
    EchoObject(IUnknown* outer, LockCount& moduleLocks) : ObjectRoot(outer, moduleLocks) {}

    // This is the creation function given to the factory; every object it makes counts in the
    // module's locks until it is destroyed.
    static HRESULT create(IUnknown* outer, const GUID& iid, void** out)
    {
        return ObjectRoot::create<EchoObject>(outer, iid, out, locks);
    }

    HRESULT Echo(BSTR text, BSTR* copy) override
    {
        if (!copy) return E_POINTER;
        // The new string is allocated before the old one is freed, so on E_OUTOFMEMORY the
        // caller's string is left untouched.
        BSTR fresh = sysAllocString(bstrView(text));
        if (!fresh) return E_OUTOFMEMORY;
        // Whatever the caller had in *copy is consumed here; passing a fresh empty slot also
        // works, since the tests free through this call.
        sysFreeString(*copy);
        *copy = fresh;
        return S_OK;
    }
    HRESULT Add(int32_t value, int32_t* total) override
    {
        if (!total) return E_POINTER;
        // The total belongs to the object and starts at 0, so two calls with 2 and then 3 answer 2
        // and then 5.
        total_ += value;
        *total = total_;
        return S_OK;
    }

private:
    void* findInterface(const GUID& iid) override
    {
        // IEcho derives from IDispatch, so one pointer serves both interfaces, which is why the
        // tests reach the same total through either.
        return iid == IID_IEcho || iid == IID_IDispatch ? static_cast<IEcho*>(this) : nullptr;
    }
    // The args are read by declared parameter position and as the descriptor's types, so bstrVal
    // and lVal are used directly; echoMethods lists only ids 1 and 2, and anything other than 1 is
    // handled as Add.
    HRESULT callMethod(DispatchCall& call, VARIANT*) override
    {
        auto& args = call.args;
        if (call.method->id == 1) return Echo(args[0]->bstrVal, args[1]->pbstrVal);
        return Add(args[0]->lVal, args[1]->plVal);
    }

    int32_t total_ = 0;
};

ClassFactory factory(CLSID_Echo, &EchoObject::create, locks);

// The path comes from self, so registering gives a usable path only after DllMain has recorded the
// handle.
RegistrarVariables variables() { return {{"MODULE", platform::moduleFileName(self)}}; }

}  // namespace
}  // namespace comtest

using namespace comtest;

ZUV_EXPORT int32_t DllMain(void* module, uint32_t reason, void*)
{
    // Only attach is acted on; other reasons are ignored, and 1 reports success for every call.
    if (reason == platform::DLL_PROCESS_ATTACH) self = module;
    return 1;
}

ZUV_EXPORT HRESULT DllCanUnloadNow() { return locks.canUnloadNow(); }

ZUV_EXPORT HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** out)
{
    return factory.getClassObject(clsid, iid, out);
}

ZUV_EXPORT HRESULT DllRegisterServer()
{
    HRESULT hr = runRegistryScript(registryScript, variables(), RegistrarMode::Register);
    // The type library is registered only when the script succeeded; otherwise the script's
    // failure code is returned.
    return failed(hr) ? hr : registerTypeLib(echoLibrary, platform::moduleFileName(self));
}

ZUV_EXPORT HRESULT DllUnregisterServer()
{
    HRESULT hr = runRegistryScript(registryScript, variables(), RegistrarMode::Unregister);
    // The order matches registering: the script first, then the type library, stopping at the
    // first failure.
    return failed(hr) ? hr : unregisterTypeLib(echoLibrary);
}
