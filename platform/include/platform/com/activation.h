#pragma once
// Creating a registered class: HKEY_CLASSES_ROOT names the class's in-process server
// (CLSID\{...}\InprocServer32), the module loader loads it, and its class object creates the
// object. Also the exports of such a server, as function types.
//
// There are no apartments and no marshalling: an object is called directly on whatever thread
// calls it, and the caller keeps each object on the thread that created it. A server whose
// objects share state across objects must therefore let two threads in at once.
#include <string_view>

#include "../loader.h"
#include "interfaces.h"

namespace platform::com {

using DllGetClassObjectFn = HRESULT(const GUID* clsid, const GUID* iid, void** out);
using DllCanUnloadNowFn = HRESULT();
using DllRegisterServerFn = HRESULT();
using DllUnregisterServerFn = HRESULT();

// The four exports of an in-process server, bound by name from a loaded module; null where the
// module lacks one.
struct ServerExports {
    DllCanUnloadNowFn* canUnloadNow = nullptr;
    DllGetClassObjectFn* getClassObject = nullptr;
    DllRegisterServerFn* registerServer = nullptr;
    DllUnregisterServerFn* unregisterServer = nullptr;

    bool complete() const { return canUnloadNow && getClassObject && registerServer && unregisterServer; }
};
ServerExports serverExports(ModuleHandle module);

// The class that a ProgID names: ProgID\CLSID, or, when that is missing, the CLSID of the ProgID
// that ProgID\CurVer names. CO_E_CLASSSTRING for a ProgID that is not registered or not well
// formed (1 to 39 letters, digits, dots and underscores), REGDB_E_READREGDB when the store
// cannot be read.
HRESULT clsidFromProgId(std::string_view progId, GUID& clsid);

// CoCreateInstance for an in-process server. REGDB_E_CLASSNOTREG when the class has no
// InprocServer32 path, CO_E_DLLNOTFOUND when its module does not load, CO_E_ERRORINDLL when it
// lacks DllGetClassObject; otherwise the answer of its class object.
HRESULT createInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out);
// The same by ProgID.
HRESULT createInstance(std::string_view progId, IUnknown* outer, const GUID& iid, void** out);

}  // namespace platform::com
