#pragma once
// Views of whole files and of named sections.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class File;

class MappedView {
public:
    enum class Mode { ReadOnly, ReadWrite };

    // A view of the whole file. An empty file cannot be mapped; ReadWrite needs a file opened
    // for reading and writing, and writes reach the file.
    static std::optional<MappedView> ofFile(const File& file, Mode mode, std::string* error = nullptr);
    // A shared view of size bytes of an open descriptor (used for named sections).
    static std::optional<MappedView> ofDescriptor(int fd, size_t size, Mode mode, std::string* error = nullptr);

    MappedView(MappedView&& other) noexcept;
    MappedView& operator=(MappedView&& other) noexcept;
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView();

    const uint8_t* data() const { return data_; }
    uint8_t* data() { return data_; }
    size_t size() const { return size_; }

private:
    MappedView(uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform
