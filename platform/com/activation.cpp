/*
 * Maps a ProgID to a class id through the ClassesRoot hive, and creates in-process objects from
 * the module named under a class's InprocServer32 key. clsidFromProgId reads the default value of
 * "<ProgID>\CLSID". When that is absent, it follows the ProgID's CurVer once. createInstance reads
 * the module path, loads the module, takes its DllGetClassObject through serverExports and asks
 * the returned class factory for the object. Every call reads the store anew with registry::read,
 * and each failing step answers with its own HRESULT.
 */
#include <platform/com/activation.h>

#include <cctype>
#include <optional>
#include <string>

#include <platform/loader.h>
#include <platform/registry.h>

namespace platform::com {

namespace {

// Longer InprocServer32 paths are refused rather than handed to the loader.
constexpr size_t MaxModulePath = 1023;
constexpr size_t MaxProgIdLength = 39;

// Accepts 1 to 39 characters, each a letter or digit as std::isalnum sees it, a dot or an
// underscore: "Sample.Thing.1" passes, while "Sample Thing" fails on the blank.
bool wellFormedProgId(std::string_view progId)
{
    if (progId.empty() || progId.size() > MaxProgIdLength) return false;
    for (char c : progId)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}

// Null both when the key has no default value and when that value is a number; the pointer points
// into data.
const std::string* defaultString(const RegistryData& data, const std::string& path)
{
    const RegistryValue* value = data.value(Hive::ClassesRoot, path, "");
    return value && value->type == RegistryValue::Type::String ? &value->text : nullptr;
}

std::optional<GUID> classOf(const RegistryData& data, std::string_view progId)
{
    const std::string* text = defaultString(data, std::string(progId) + "\\CLSID");
    return text ? parseGuid(*text) : std::nullopt;
}

}  // namespace

HRESULT clsidFromProgId(std::string_view progId, GUID& clsid)
{
    if (!wellFormedProgId(progId)) return CO_E_CLASSSTRING;
    auto data = registry::read();
    if (!data) return REGDB_E_READREGDB;
    std::optional<GUID> found = classOf(*data, progId);
    // Only one CurVer step is taken: the named ProgID must itself be well formed and have its own
    // CLSID entry, and its own CurVer is never followed.
    if (!found) {
        const std::string* current = defaultString(*data, std::string(progId) + "\\CurVer");
        if (current && wellFormedProgId(*current)) found = classOf(*data, *current);
    }
    if (!found) return CO_E_CLASSSTRING;
    clsid = *found;
    return S_OK;
}

ServerExports serverExports(ModuleHandle module)
{
    ServerExports exports;
    exports.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn*>(getProcAddress(module, "DllCanUnloadNow"));
    exports.getClassObject = reinterpret_cast<DllGetClassObjectFn*>(getProcAddress(module, "DllGetClassObject"));
    exports.registerServer = reinterpret_cast<DllRegisterServerFn*>(getProcAddress(module, "DllRegisterServer"));
    exports.unregisterServer =
        reinterpret_cast<DllUnregisterServerFn*>(getProcAddress(module, "DllUnregisterServer"));
    return exports;
}

HRESULT createInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out)
{
    // Out is cleared up front so every later failure leaves it null.
    if (!out) return E_POINTER;
    *out = nullptr;
    auto data = registry::read();
    if (!data) return REGDB_E_READREGDB;
    const std::string* path = defaultString(*data, "CLSID\\" + formatGuid(clsid) + "\\InprocServer32");
    // An empty path or one longer than MaxModulePath counts as not registered.
    if (!path || path->empty() || path->size() > MaxModulePath) return REGDB_E_CLASSNOTREG;

    ModuleHandle module = loadLibrary(*path);
    if (!module) return CO_E_DLLNOTFOUND;
    DllGetClassObjectFn* getClassObject = serverExports(module).getClassObject;
    if (!getClassObject) return CO_E_ERRORINDLL;

    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(&clsid, &IID_IClassFactory, factory.out());
    if (failed(hr)) return hr;
    // A factory call that succeeds yet gives no factory is reported as E_UNEXPECTED.
    if (!factory) return E_UNEXPECTED;
    return factory->CreateInstance(outer, iid, out);
}

HRESULT createInstance(std::string_view progId, IUnknown* outer, const GUID& iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    GUID clsid;
    HRESULT hr = clsidFromProgId(progId, clsid);
    if (failed(hr)) return hr;
    return createInstance(clsid, outer, iid, out);
}

}  // namespace platform::com
