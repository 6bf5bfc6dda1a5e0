#include "runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace startup {

std::optional<std::string> makePrivateRuntimeDir(const std::string& root)
{
    // The same folder as the platform's locks, so that a named mutex is found in one place
    // whether a copy looks before or after XDG_RUNTIME_DIR is set.
    const std::string dir = root + "/zuv-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return std::nullopt;
    // Qt and the session's services refuse a runtime folder that others may enter.
    if ((info.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return std::nullopt;
    return dir;
}

}  // namespace startup
