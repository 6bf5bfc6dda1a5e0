#pragma once
// A runtime folder for a session that has none (no XDG_RUNTIME_DIR).
#include <optional>
#include <string>

namespace startup {

// The folder of this user's own under root ("/tmp/zuv-<uid>", where the platform keeps its
// locks when there is no runtime folder), made when missing, 0700. nullopt when the path is
// taken by something that is not this user's folder (a link, a file, another owner).
std::optional<std::string> makePrivateRuntimeDir(const std::string& root = "/tmp");

}  // namespace startup
