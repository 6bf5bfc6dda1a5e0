/*
 * Writes and removes the registry entries that describe a type library under HKEY_CLASSES_ROOT.
 * The library gets a TypeLib\{libid}\<version> key that names the module for its locale and
 * platform. Each dual or automation interface gets an Interface\{iid} key that points back at the
 * library. Each of registerTypeLib and unregisterTypeLib makes all its changes in one
 * registry::update call and turns a false result into TYPE_E_REGISTRYACCESS.
 */
#include <platform/com/typelib.h>

#include <cstdio>
#include <string>

#include <platform/registry.h>

namespace platform::com {

namespace {

constexpr Hive ClassesRoot = Hive::ClassesRoot;

// Lower-case hex with no padding or prefix, which is how the version and locale subkeys are named:
// 10 gives "a" and 0x409 gives "409". Eight digits and the terminator fit the buffer.
std::string hex(uint32_t number)
{
    char text[9];
    std::snprintf(text, sizeof text, "%x", number);
    return text;
}

std::string versionText(const TypeLibDesc& library)
{
    return hex(library.majorVersion) + "." + hex(library.minorVersion);
}

std::string libraryKey(const TypeLibDesc& library) { return "TypeLib\\" + formatGuid(library.libid); }

std::string interfaceKey(const InterfaceDesc& iface) { return "Interface\\" + formatGuid(iface.iid); }

RegistryValue text(std::string_view value) { return RegistryValue::string(std::string(value)); }

}  // namespace

HRESULT registerTypeLib(const TypeLibDesc& library, std::string_view modulePath)
{
    std::string versionKey = libraryKey(library) + "\\" + versionText(library);
    size_t slash = modulePath.rfind('\\');
    // The module's directory without the last backslash: "C:\lib\play.dll" gives "C:\lib". A path
    // with no backslash gives an empty HELPDIR.
    std::string_view helpDir = slash == std::string_view::npos ? std::string_view() : modulePath.substr(0, slash);
    bool written = registry::update([&](RegistryData& data) {
        // The && chain stops at the first write that fails, and the loop below then stops too. So
        // the lambda returns true only when every write succeeded.
        bool ok = data.setValue(ClassesRoot, versionKey, "", text(library.help)) &&
                  data.setValue(ClassesRoot,
                                versionKey + "\\" + hex(library.lcid) + "\\" + std::string(library.platform), "",
                                text(modulePath)) &&
                  data.setValue(ClassesRoot, versionKey + "\\FLAGS", "", text("0")) &&
                  data.setValue(ClassesRoot, versionKey + "\\HELPDIR", "", text(helpDir));
        for (const InterfaceDesc* iface : library.interfaces) {
            if (!ok) break;
            if (!iface->dual && !iface->oleAutomation) continue;
            std::string key = interfaceKey(*iface);
            std::string proxy = formatGuid(CLSID_PSOAInterface);
            ok = data.setValue(ClassesRoot, key, "", text(iface->name)) &&
                 data.setValue(ClassesRoot, key + "\\ProxyStubClsid", "", text(proxy)) &&
                 data.setValue(ClassesRoot, key + "\\ProxyStubClsid32", "", text(proxy)) &&
                 data.setValue(ClassesRoot, key + "\\TypeLib", "", text(formatGuid(library.libid))) &&
                 data.setValue(ClassesRoot, key + "\\TypeLib", "Version", text(versionText(library)));
        }
        return ok;
    });
    return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT unregisterTypeLib(const TypeLibDesc& library)
{
    std::string libKey = libraryKey(library);
    std::string versionKey = libKey + "\\" + versionText(library);
    bool registered = false;
    bool written = registry::update([&](RegistryData& data) {
        registered = data.keyExists(ClassesRoot, versionKey);
        if (!registered) return false;
        data.deleteTree(ClassesRoot, versionKey);
        // The library key is removed only when no other version remains under it: with 1.0 and 2.0
        // registered, removing 2.0 leaves TypeLib\{libid}\1.0 in place.
        if (data.subkeys(ClassesRoot, libKey).empty()) data.deleteTree(ClassesRoot, libKey);
        for (const InterfaceDesc* iface : library.interfaces) {
            std::string key = interfaceKey(*iface);
            const RegistryValue* owner = data.value(ClassesRoot, key + "\\TypeLib", "");
            // An Interface key is deleted only when its TypeLib default value is a string naming
            // this library. A key that another library claims, or one without such a value, stays.
            if (owner && owner->type == RegistryValue::Type::String && parseGuid(owner->text) == library.libid)
                data.deleteTree(ClassesRoot, key);
        }
        return true;
    });
    // A library that was never registered at this version also gives TYPE_E_REGISTRYACCESS, and
    // nothing is deleted.
    return registered && written ? S_OK : TYPE_E_REGISTRYACCESS;
}

}  // namespace platform::com
