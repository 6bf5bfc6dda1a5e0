#pragma once
// The setting NumberedSoundFolder: the folder of the numbered sound files that Play's Pronounce
// plays, a Windows-form path.
#include <optional>
#include <string>

namespace pronounce::com {

inline constexpr std::string_view DefaultNumberedSoundFolder = "d:\\temp";

// The setting, or its default when it is missing (or the store cannot be read); nullopt when the
// value is not a text.
std::optional<std::string> numberedSoundFolder();

}  // namespace pronounce::com
