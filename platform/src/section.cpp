#include "platform/section.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "encoded_name.h"
#include "last_error.h"

// Lifetime: every process that holds a section keeps a shared flock on it. A section whose
// flock nobody holds was left behind by holders that ended; it counts as missing. Judging that
// (and creating, filling or removing) happens under a record lock on the section, which is
// independent of the flocks, so no process sees another one between its two flock states.

namespace platform {

namespace {

constexpr int MaxAttempts = 100;

std::string hostName(std::string_view name)
{
    std::string shm = "/zuv-" + std::to_string(::getuid());
    const char* space = std::getenv("ZUV_NAMESPACE");
    if (space && *space) shm += "-" + detail::encodeName(space);
    return shm + "-" + detail::encodeName(name);
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

template <typename T>
std::optional<T> refuse(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return std::nullopt;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The record lock that serialises every judgement of a section's lifetime.
class LifetimeGuard {
public:
    explicit LifetimeGuard(int fd) : fd_(fd) { held_ = set(F_WRLCK) == 0; }
    ~LifetimeGuard()
    {
        if (held_) set(F_UNLCK);
    }
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;
    bool held() const { return held_; }

private:
    int set(short type) const
    {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        int result;
        do {
            result = ::fcntl(fd_, F_OFD_SETLKW, &lock);
        } while (result != 0 && errno == EINTR);
        return result;
    }
    int fd_;
    bool held_ = false;
};

int flockRetrying(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// True while the name still leads to the object behind fd (it may have been removed and
// created anew while this process waited for the guard).
bool nameLeadsTo(int fd, const std::string& shm)
{
    const int other = ::shm_open(shm.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (other < 0) return false;
    struct stat mine {}, theirs {};
    const bool same = ::fstat(fd, &mine) == 0 && ::fstat(other, &theirs) == 0 && mine.st_dev == theirs.st_dev &&
                      mine.st_ino == theirs.st_ino;
    ::close(other);
    return same;
}

// Another user could have put an object under our name first; it is never used.
bool ownedByUs(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
}

}  // namespace

std::optional<NamedSection> NamedSection::createOrOpen(std::string_view name, size_t size, bool* existed,
                                                       std::string* error)
{
    const std::string what = "cannot create the section " + quoted(name);
    // A section backed by the paging file cannot be empty on Windows either.
    if (size == 0) return refuse<NamedSection>(error, detail::failure(what + " with size 0", EINVAL));
    if (size > static_cast<size_t>(std::numeric_limits<off_t>::max()))
        return refuse<NamedSection>(error, detail::failure(what, EFBIG));
    const std::string shm = hostName(name);

    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        Descriptor fd(::shm_open(shm.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (fd.get() < 0) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (!ownedByUs(fd.get()))
            return refuse<NamedSection>(error, detail::failure(what + ", another user owns " + shm, EACCES));
        LifetimeGuard guard(fd.get());
        if (!guard.held()) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (!nameLeadsTo(fd.get(), shm)) continue;

        if (flockRetrying(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            // Nobody holds it: it is new, or left behind. Either way it starts as fresh zeroes,
            // and its memory is reserved now rather than failing on first touch.
            if (::ftruncate(fd.get(), 0) != 0) return refuse<NamedSection>(error, detail::failure(what, errno));
            if (int code = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(size)); code != 0)
                return refuse<NamedSection>(error, detail::failure(what, code));
            if (flockRetrying(fd.get(), LOCK_SH) != 0) return refuse<NamedSection>(error, detail::failure(what, errno));
            if (existed) *existed = false;
            return NamedSection(fd.release(), size, shm);
        }
        if (errno != EWOULDBLOCK) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (flockRetrying(fd.get(), LOCK_SH) != 0) return refuse<NamedSection>(error, detail::failure(what, errno));
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (existed) *existed = true;
        return NamedSection(fd.release(), static_cast<size_t>(info.st_size), shm);
    }
    return refuse<NamedSection>(error, detail::failure(what + ", it keeps being replaced", EAGAIN));
}

std::optional<NamedSection> NamedSection::openExisting(std::string_view name, std::string* error)
{
    const std::string what = "cannot open the section " + quoted(name);
    const std::string shm = hostName(name);

    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        Descriptor fd(::shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0));
        if (fd.get() < 0) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (!ownedByUs(fd.get()))
            return refuse<NamedSection>(error, detail::failure(what + ", another user owns " + shm, EACCES));
        LifetimeGuard guard(fd.get());
        if (!guard.held()) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (!nameLeadsTo(fd.get(), shm)) continue;

        if (flockRetrying(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            ::shm_unlink(shm.c_str());  // left behind by holders that ended
            return refuse<NamedSection>(error, detail::failure(what, ENOENT));
        }
        if (errno != EWOULDBLOCK) return refuse<NamedSection>(error, detail::failure(what, errno));
        if (flockRetrying(fd.get(), LOCK_SH) != 0) return refuse<NamedSection>(error, detail::failure(what, errno));
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) return refuse<NamedSection>(error, detail::failure(what, errno));
        return NamedSection(fd.release(), static_cast<size_t>(info.st_size), shm);
    }
    return refuse<NamedSection>(error, detail::failure(what + ", it keeps being replaced", EAGAIN));
}

NamedSection::NamedSection(NamedSection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)), hostName_(std::move(other.hostName_))
{
}

NamedSection& NamedSection::operator=(NamedSection&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        hostName_ = std::move(other.hostName_);
    }
    return *this;
}

NamedSection::~NamedSection() { release(); }

// The last holder removes the name, as the section ends with its last handle on Windows.
void NamedSection::release()
{
    if (fd_ < 0) return;
    {
        LifetimeGuard guard(fd_);
        if (guard.held() && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && nameLeadsTo(fd_, hostName_))
            ::shm_unlink(hostName_.c_str());
    }
    ::close(std::exchange(fd_, -1));
}

std::optional<MappedView> NamedSection::mapView(MappedView::Mode mode, std::string* error) const
{
    if (fd_ < 0) return refuse<MappedView>(error, detail::failure("cannot map a section that is not open", EBADF));
    return MappedView::ofDescriptor(fd_, size_, mode, error);
}

}  // namespace platform
