#pragma once
// Registered window messages: one process-wide id per name, from 0xC000 up.
#include <cstdint>
#include <string_view>

namespace platform {

// The same id for the same name (compared without regard to ASCII case); 0 for an empty name.
uint32_t registerWindowMessage(std::string_view name);

}  // namespace platform
