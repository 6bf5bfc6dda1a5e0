#pragma once
// Named mutexes with the Windows lifetime: the mutex exists while some process holds it.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
public:
    // True when some process holds a mutex of this name (OpenMutex would succeed).
    static bool exists(std::string_view name);
    // Creates the mutex, owned by this process until the object is destroyed or the process ends.
    static std::optional<NamedMutex> create(std::string_view name, std::string* error = nullptr);

    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

private:
    explicit NamedMutex(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
