#pragma once
// One copy of the program at a time: the named mutex, held for the rest of the process's life.
#include <optional>
#include <string_view>

#include <platform/mutex.h>

namespace startup {

struct InstanceClaim {
    std::optional<platform::NamedMutex> mutex;  // held by this copy; keep it until the process ends
    bool alreadyRunning = false;                // another copy holds the name
};

// Takes the name. A copy that loses it to one started at the same moment counts as already
// running; when the name cannot be taken for another reason the copy runs unguarded.
InstanceClaim claimSingleInstance(std::string_view name);

}  // namespace startup
