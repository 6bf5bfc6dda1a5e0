#pragma once
// The spelling of registry keys shared by the store's model and its file: hive names and full
// key names ("HKEY_LOCAL_MACHINE\SOFTWARE\Zuvdex").
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry.h"

namespace platform::detail {

inline constexpr std::pair<Hive, std::string_view> HiveNames[] = {
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {Hive::CurrentUser, "HKEY_CURRENT_USER"},
};

inline std::string_view hiveName(Hive hive)
{
    for (const auto& [h, name] : HiveNames)
        if (h == hive) return name;
    return {};
}

inline std::string fullKeyName(Hive hive, std::string_view path)
{
    std::string name(hiveName(hive));
    if (!path.empty()) name.append("\\").append(path);
    return name;
}

}  // namespace platform::detail
