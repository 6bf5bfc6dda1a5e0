/*
 * Remembers the first thread to call oleInitialize; later calls change nothing, and onOleThread is
 * false everywhere until that first call.
 */
#include <platform/com/apartment.h>

#include <atomic>

namespace platform::com {

namespace {
std::atomic<std::thread::id> oleThread{};
}

void oleInitialize()
{
    std::thread::id none{};
    oleThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool onOleThread() { return oleThread.load() == std::this_thread::get_id() && oleThread.load() != std::thread::id{}; }

}  // namespace platform::com
