#include "platform/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "encoded_name.h"
#include "last_error.h"

// A mutex is an exclusive flock on a lock file; the kernel drops it when its holder ends, so a
// mutex never outlives the processes that hold it. The lock files themselves stay.

namespace platform {

namespace {

bool usableRuntimeDir(const char* dir)
{
    struct stat info {};
    return dir && dir[0] == '/' && ::stat(dir, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           ::access(dir, W_OK | X_OK) == 0;
}

// $XDG_RUNTIME_DIR, else a folder of our own under /tmp; one that someone else could have
// prepared for us (not ours, or a link) is refused.
std::optional<std::string> lockDir(std::string* error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (usableRuntimeDir(runtime)) return std::string(runtime);

    const std::string dir = "/tmp/zuv-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        std::string message = detail::failure("cannot create " + dir, errno);
        if (error) *error = std::move(message);
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        std::string message = detail::failure(dir + " is not a folder of this user", EACCES);
        if (error) *error = std::move(message);
        return std::nullopt;
    }
    return dir;
}

std::optional<std::string> lockFile(std::string_view name, std::string* error)
{
    auto dir = lockDir(error);
    if (!dir) return std::nullopt;
    const char* space = std::getenv("ZUV_NAMESPACE");
    const std::string prefix = space && *space ? detail::encodeName(space) : "default";
    return *dir + "/" + prefix + "-" + detail::encodeName(name) + ".lock";
}

}  // namespace

bool NamedMutex::exists(std::string_view name)
{
    auto path = lockFile(name, nullptr);
    if (!path) return false;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // Our own attempt on a fresh descriptor fails exactly when some holder has it.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::optional<NamedMutex> NamedMutex::create(std::string_view name, std::string* error)
{
    const std::string what = "cannot create the mutex \"" + std::string(name) + "\"";
    std::string why;
    auto path = lockFile(name, &why);
    if (!path) {
        if (error) *error = what + ": " + why;
        return std::nullopt;
    }
    const int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::string message = detail::failure(what + " (" + *path + ")", errno);
        if (error) *error = std::move(message);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        std::string message = code == EWOULDBLOCK ? detail::failure(what + ", another holder has it", EEXIST)
                                                  : detail::failure(what + " (" + *path + ")", code);
        if (error) *error = std::move(message);
        return std::nullopt;
    }
    return NamedMutex(fd);
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

NamedMutex::~NamedMutex()
{
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
