#pragma once
// Named sections in shared memory with the Windows lifetime: a section lives while some process
// holds it. Names are per user; the environment variable ZUV_NAMESPACE, when set, separates one
// set of names from another (as a session does), which keeps parallel tests apart. A process
// forked while holding a section shares that hold with its parent rather than adding its own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "mapping.h"

namespace platform {

class NamedSection {
public:
    // Created, zero-filled, with size bytes, or opened with its own size if it exists.
    static std::optional<NamedSection> createOrOpen(std::string_view name, size_t size, bool* existed = nullptr,
                                                    std::string* error = nullptr);
    // Opened only when it exists.
    static std::optional<NamedSection> openExisting(std::string_view name, std::string* error = nullptr);

    NamedSection(NamedSection&& other) noexcept;
    NamedSection& operator=(NamedSection&& other) noexcept;
    NamedSection(const NamedSection&) = delete;
    NamedSection& operator=(const NamedSection&) = delete;
    ~NamedSection();

    size_t size() const { return size_; }
    // A view of the whole section; writes are seen by every process that holds it.
    std::optional<MappedView> mapView(MappedView::Mode mode, std::string* error = nullptr) const;

private:
    NamedSection(int fd, size_t size, std::string hostName) : fd_(fd), size_(size), hostName_(std::move(hostName)) {}
    void release();
    int fd_ = -1;
    size_t size_ = 0;
    std::string hostName_;
};

}  // namespace platform
