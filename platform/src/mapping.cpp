/*
 * Maps a whole open file, or a descriptor of known size, into memory shared with the file,
 * read-only or writable. MappedView owns the mapping: it unmaps on destruction and is moved, not
 * copied. ofFile checks the file's access and size before handing its descriptor to ofDescriptor.
 */
#include "platform/mapping.h"

#include <sys/mman.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "last_error.h"
#include "platform/file.h"

namespace platform {

namespace {

std::optional<MappedView> refuse(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<MappedView> MappedView::ofFile(const File& file, Mode mode, std::string* error)
{
    const std::string what = "cannot map " + file.hostPath();
    if (mode == Mode::ReadWrite && !file.writable())
        return refuse(error, detail::failure(what + " for writing, it is open for reading only", EACCES));
    auto size = file.size();
    if (!size) return refuse(error, detail::failure(what, lastErrorCode()));
    // As on Windows, a view of nothing does not exist.
    if (*size == 0) return refuse(error, detail::failure(what + ", the file is empty", EINVAL));
    // Only reachable where size_t is narrower than 64 bits; the length given to mmap must fit it.
    if (*size > std::numeric_limits<size_t>::max()) return refuse(error, detail::failure(what, EFBIG));

    std::string why;
    auto view = ofDescriptor(file.fd(), static_cast<size_t>(*size), mode, &why);
    if (!view) return refuse(error, what + ": " + why);
    return view;
}

std::optional<MappedView> MappedView::ofDescriptor(int fd, size_t size, Mode mode, std::string* error)
{
    if (size == 0) return refuse(error, detail::failure("cannot map an empty view", EINVAL));
    const int protection = mode == Mode::ReadWrite ? PROT_READ | PROT_WRITE : PROT_READ;
    // MAP_SHARED makes writes through a writable view reach the file, and the mapping stays valid
    // after the descriptor is closed.
    void* data = ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) return refuse(error, detail::failure("mmap failed", errno));
    return MappedView(static_cast<uint8_t*>(data), size);
}

MappedView::MappedView(MappedView&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedView& MappedView::operator=(MappedView&& other) noexcept
{
    if (this != &other) {
        // Unmaps with the length kept beside the pointer, so size_ must always stay paired with
        // data_.
        if (data_) ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedView::~MappedView()
{
    if (data_) ::munmap(data_, size_);
}

}  // namespace platform
