#pragma once
// The class's registry script (REGISTRY 101), run by the registrar with %MODULE% set to the
// library's full path.
#include <string_view>

namespace pronounce::com {

extern const std::string_view PlayRegistryScript;

}  // namespace pronounce::com
