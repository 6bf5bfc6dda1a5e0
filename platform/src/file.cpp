/*
 * Opens host files by Windows or host path and reads them by position. Each failure is reported as
 * text through an optional error string and as an errno code kept per thread for lastErrorCode().
 * File owns one descriptor, closes it on destruction and is moved, not copied. open translates the
 * path with toHostPath and then shares openHost, and readAll builds on size and readAt.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "last_error.h"
#include "platform/paths.h"

namespace platform {

namespace detail {

namespace {
// thread_local, so one thread's failure never overwrites the code another thread is about to read.
thread_local int lastError = 0;
}

void setLastErrorCode(int code) { lastError = code; }

std::string failure(const std::string& what, int code)
{
    setLastErrorCode(code);
    return what + ": " + std::strerror(code);
}

}  // namespace detail

int lastErrorCode() { return detail::lastError; }

namespace {

template <typename T>
std::optional<T> refuse(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

File::File(int fd, FileAccess access, std::string hostPath) : fd_(fd), access_(access), hostPath_(std::move(hostPath)) {}

// The source is left holding -1, so only this object closes the descriptor.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), access_(other.access_), hostPath_(std::move(other.hostPath_))
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        access_ = other.access_;
        hostPath_ = std::move(other.hostPath_);
    }
    return *this;
}

File::~File()
{
    if (fd_ >= 0) ::close(fd_);
}

std::optional<File> File::open(std::string_view windowsPath, FileAccess access, std::string* error)
{
    std::string why;
    auto hostPath = toHostPath(windowsPath, &why);
    if (!hostPath) return refuse<File>(error, std::move(why));
    return openHost(*hostPath, access, error);
}

std::optional<File> File::openHost(const std::string& hostPath, FileAccess access, std::string* error)
{
    const int flags = (access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    int fd;
    do {
        // Retried while a signal interrupts the call.
        fd = ::open(hostPath.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return refuse<File>(error, detail::failure("cannot open " + hostPath, errno));

    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // When fstat fails, info stays zeroed, so errno is reported; a directory, which open
        // accepts read-only, is refused with EISDIR.
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return refuse<File>(error, detail::failure("cannot open " + hostPath, code));
    }
    return File(fd, access, hostPath);
}

std::optional<uint64_t> File::size() const
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        detail::setLastErrorCode(errno);
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

int64_t File::readAt(uint64_t offset, void* buffer, size_t n) const
{
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < n) {
        // pread reads at an explicit offset without moving the descriptor's position, and partial
        // reads are continued, so a count below n means the file ended first: n 100 at offset 950
        // of a 1000-byte file gives 50.
        ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            detail::setLastErrorCode(errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

std::optional<std::vector<uint8_t>> File::readAll(std::string* error) const
{
    auto fileSize = size();
    if (!fileSize) return refuse<std::vector<uint8_t>>(error, detail::failure("cannot read " + hostPath_, lastErrorCode()));
    // Guards the size_t conversion below.
    if (*fileSize > std::vector<uint8_t>().max_size())
        return refuse<std::vector<uint8_t>>(error, detail::failure("cannot read " + hostPath_, EFBIG));

    std::vector<uint8_t> bytes(static_cast<size_t>(*fileSize));
    const int64_t got = readAt(0, bytes.data(), bytes.size());
    if (got < 0) return refuse<std::vector<uint8_t>>(error, detail::failure("cannot read " + hostPath_, lastErrorCode()));
    // A file that shrank after size() yields a short count, reported as EIO, e.g. "only 7 of 10
    // bytes arrived".
    if (static_cast<uint64_t>(got) < *fileSize) {
        detail::setLastErrorCode(EIO);
        return refuse<std::vector<uint8_t>>(error, "cannot read " + hostPath_ + ": only " + std::to_string(got) +
                                                       " of " + std::to_string(*fileSize) + " bytes arrived");
    }
    return bytes;
}

}  // namespace platform
