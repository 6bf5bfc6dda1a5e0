// The COM server's exports: the class object of Play, the lock count, and registering the class
// and its type library.
#include <pronounce.h>

#include <platform/loader.h>

#include "module.h"
#include "module_object.h"
#include "play.h"
#include "registry_script.h"

namespace pronounce::com {

LockCount& moduleLocks()
{
    static LockCount locks;
    return locks;
}

namespace {

ClassFactory& playClassObject()
{
    static ClassFactory factory(CLSID_Play, &Play::create, moduleLocks());
    return factory;
}

// The library's full path, for "%MODULE%" and the type library; empty before the library was
// attached through the module loader.
std::string modulePath()
{
    platform::ModuleHandle module = libraryModule();
    return module ? platform::moduleFileName(module) : std::string();
}

}  // namespace
}  // namespace pronounce::com

using namespace pronounce::com;

ZUV_EXPORT HRESULT DllCanUnloadNow() { return moduleLocks().canUnloadNow(); }

ZUV_EXPORT HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** out)
{
    return playClassObject().getClassObject(clsid, iid, out);
}

ZUV_EXPORT HRESULT DllRegisterServer()
{
    std::string path = modulePath();
    if (path.empty()) return E_UNEXPECTED;
    HRESULT hr = runRegistryScript(PlayRegistryScript, {{"MODULE", path}}, RegistrarMode::Register);
    return failed(hr) ? hr : registerTypeLib(PronounceLib, path);
}

ZUV_EXPORT HRESULT DllUnregisterServer()
{
    std::string path = modulePath();
    if (path.empty()) return E_UNEXPECTED;
    HRESULT hr = runRegistryScript(PlayRegistryScript, {{"MODULE", path}}, RegistrarMode::Unregister);
    return failed(hr) ? hr : unregisterTypeLib(PronounceLib);
}
