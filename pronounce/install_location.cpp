#include "install_location.h"

#include <platform/loader.h>
#include <platform/registry.h>

#include "module.h"

namespace pronounce {

namespace {

constexpr std::string_view SettingsKey = "SOFTWARE\\Zuvdex";
constexpr std::string_view DefaultInstallProductCode = "{F7519BE3-DDEC-40AB-AF61-2B0D760EF7D7}";
constexpr std::string_view UninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr size_t ProductCodeBytes = 256;
constexpr size_t InstallLocationBytes = 500;  // terminator included

// The setting that names the installer's uninstall entry.
std::string installProductCode()
{
    using namespace platform;
    return registry::queryString(Hive::LocalMachine, SettingsKey, "InstallProductCode", ProductCodeBytes)
        .value_or(std::string(DefaultInstallProductCode));
}

// The folder of this library's file: its path cut before the last backslash ("" without one).
std::string libraryDirectory()
{
    const std::string path = platform::moduleFileName(libraryModule());
    const auto cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

void ReadInstallLocation(std::string& directory)
{
    using namespace platform;
    const std::string key = std::string(UninstallKey) + installProductCode();
    // The value is used exactly as stored: no backslash is added or removed.
    if (auto location = registry::queryString(Hive::LocalMachine, key, "InstallLocation", InstallLocationBytes))
        directory = std::move(*location);
}

std::string installDirectory()
{
    std::string directory = libraryDirectory();
    ReadInstallLocation(directory);
    return directory;
}

}  // namespace pronounce
