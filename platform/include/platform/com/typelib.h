#pragma once
// A type library described as data: the library, its interfaces with their methods, DISPIDs
// and argument types, and its classes. A server keeps its description as constants; it
// registers the library from it and serves IDispatch from it (dispatch.h).
#include <cstdint>
#include <span>
#include <string_view>

#include "interfaces.h"

namespace platform::com {

struct ParamDesc {
    std::string_view name;
    VARTYPE type;  // VT_I4 (long), VT_BSTR ...
};

// A plain method: its arguments are inputs and it answers an HRESULT, no return value.
struct MethodDesc {
    DISPID id;
    std::string_view name;
    std::string_view help;
    std::span<const ParamDesc> params;
};

struct InterfaceDesc {
    GUID iid;
    std::string_view name;
    std::string_view help;
    bool dual;           // callable through its own methods and through IDispatch
    bool oleAutomation;  // uses automation types only
    std::span<const MethodDesc> methods;  // in their order behind IDispatch's
};

struct CoclassDesc {
    GUID clsid;
    std::string_view name;
    std::string_view help;
    bool creatable;
    const InterfaceDesc* defaultInterface;
};

struct TypeLibDesc {
    GUID libid;
    std::string_view name;
    std::string_view help;
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint32_t lcid;
    std::string_view platform;  // the registry's platform key: "win32"
    std::string_view imports;   // the type library it imports
    std::span<const InterfaceDesc* const> interfaces;
    std::span<const CoclassDesc> coclasses;
};

// Writes the library's entries under HKEY_CLASSES_ROOT: TypeLib\{LIBID}\<major.minor> with the
// help string, its \<lcid>\<platform> the module's path, FLAGS and HELPDIR (the module's folder),
// and Interface\{IID} of each interface (its name, the automation proxy, its library and version).
HRESULT registerTypeLib(const TypeLibDesc& library, std::string_view modulePath);
// Removes those entries (the library's own key once no other version is left);
// TYPE_E_REGISTRYACCESS when this version is not registered.
HRESULT unregisterTypeLib(const TypeLibDesc& library);

// The automation marshaller that RegisterTypeLib names for dual interfaces.
inline constexpr GUID CLSID_PSOAInterface = guidOf("{00020424-0000-0000-C000-000000000046}");

}  // namespace platform::com
