#pragma once
// Existing files opened by Windows-form path: size, whole reads and positioned reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileAccess { Read, ReadWrite };

class File {
public:
    // Opens an existing file (never creates one, and never a folder). On failure: nullopt, the
    // reason (naming the path) in *error and the system's error code in lastErrorCode().
    static std::optional<File> open(std::string_view windowsPath, FileAccess access, std::string* error = nullptr);
    static std::optional<File> openHost(const std::string& hostPath, FileAccess access, std::string* error = nullptr);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    int fd() const { return fd_; }
    bool writable() const { return access_ == FileAccess::ReadWrite; }
    const std::string& hostPath() const { return hostPath_; }

    std::optional<uint64_t> size() const;
    // Reads up to n bytes at offset; the count read, or -1 on an error.
    int64_t readAt(uint64_t offset, void* buffer, size_t n) const;
    // The whole file; nullopt when the read delivers fewer bytes than the file's size.
    std::optional<std::vector<uint8_t>> readAll(std::string* error = nullptr) const;

private:
    File(int fd, FileAccess access, std::string hostPath);
    int fd_ = -1;
    FileAccess access_ = FileAccess::Read;
    std::string hostPath_;
};

// The system's error code of the calling thread's last failed platform call (errno).
int lastErrorCode();

}  // namespace platform
