/*
 * Gathers the version resource's fields into one constexpr value; both version strings use the
 * comma-separated form.
 */
#pragma once
// The library's version data.
#include <string_view>

namespace pronounce::com {

struct VersionData {
    bool oleSelfRegister;  // the library registers itself
    std::string_view fileVersion;
    std::string_view productVersion;
    std::string_view fileDescription;
    std::string_view productName;
    std::string_view internalName;
    std::string_view originalFilename;
};

// File and product versions are both 1.0.0.1.
inline constexpr VersionData Version{
    true, "1, 0, 0, 1", "1, 0, 0, 1", "Pronounce Module", "Pronounce Module", "Pronounce", "Pronounce.DLL",
};

}  // namespace pronounce::com
