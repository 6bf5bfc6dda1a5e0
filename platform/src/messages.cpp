#include "platform/messages.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "ascii.h"

namespace platform {

namespace {

constexpr uint32_t FirstId = 0xC000;
constexpr uint32_t LastId = 0xFFFF;

}  // namespace

uint32_t registerWindowMessage(std::string_view name)
{
    if (name.empty()) return 0;
    static std::mutex lock;
    static std::unordered_map<std::string, uint32_t> ids;
    std::lock_guard guard(lock);
    auto [it, inserted] = ids.try_emplace(detail::foldAscii(name), 0);
    if (inserted) {
        // The range of registered messages is finite, as on Windows: past its end, 0.
        const uint32_t next = FirstId + static_cast<uint32_t>(ids.size() - 1);
        if (next > LastId) {
            ids.erase(it);
            return 0;
        }
        it->second = next;
    }
    return it->second;
}

}  // namespace platform
