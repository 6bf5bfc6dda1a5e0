#include "single_instance.h"

namespace startup {

InstanceClaim claimSingleInstance(std::string_view name)
{
    // Creating is the test: asking first and creating afterwards leaves a gap in which two
    // copies both see no holder.
    if (std::optional<platform::NamedMutex> mutex = platform::NamedMutex::create(name)) return {std::move(mutex), false};
    return {std::nullopt, platform::NamedMutex::exists(name)};
}

}  // namespace startup
