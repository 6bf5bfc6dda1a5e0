#pragma once
// Owning handles for what AT-SPI hands out, and the budget that bounds one search of the
// accessibility tree.
#include <atspi/atspi.h>

#include <chrono>
#include <memory>

namespace getword {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GString8 = std::unique_ptr<gchar, GFreeDeleter>;
using RectPtr = std::unique_ptr<AtspiRect, GFreeDeleter>;

// Clears an error left by a call; the caller reads the answer to know it failed.
class ErrorSlot {
public:
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;
    ~ErrorSlot() { clear(); }
    GError** operator&()
    {
        clear();
        return &error_;
    }
    bool failed() const { return error_ != nullptr; }

private:
    void clear()
    {
        if (error_) g_error_free(error_);
        error_ = nullptr;
    }
    GError* error_ = nullptr;
};

// How much one search may spend: objects asked about and time. Applications with huge trees
// or that answer slowly cost a bounded search, never an endless one.
class SearchBudget {
public:
    SearchBudget(int calls, std::chrono::milliseconds time)
        : callsLeft_(calls), deadline_(std::chrono::steady_clock::now() + time)
    {
    }
    // Takes one call from the budget; false once it is spent.
    bool take()
    {
        if (callsLeft_ <= 0 || std::chrono::steady_clock::now() >= deadline_) {
            callsLeft_ = 0;
            return false;
        }
        --callsLeft_;
        return true;
    }
    bool spent() const { return callsLeft_ <= 0; }

private:
    int callsLeft_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace getword
