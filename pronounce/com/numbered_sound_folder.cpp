/*
 * Reads the NumberedSoundFolder value of HKLM\SOFTWARE\Zuvdex. It falls back to
 * DefaultNumberedSoundFolder when the store cannot be read or the value is missing, and gives
 * nullopt when the value is not a string.
 */
#include "numbered_sound_folder.h"

#include <platform/registry.h>

namespace pronounce::com {

std::optional<std::string> numberedSoundFolder()
{
    using namespace platform;
    auto store = registry::read();
    const RegistryValue* value = store ? store->value(Hive::LocalMachine, "SOFTWARE\\Zuvdex", "NumberedSoundFolder")
                                       : nullptr;
    if (!value) return std::string(DefaultNumberedSoundFolder);
    if (value->type != RegistryValue::Type::String) return std::nullopt;
    return value->text;
}

}  // namespace pronounce::com
