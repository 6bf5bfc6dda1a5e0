#pragma once
// Owning handles for what AT-SPI hands out.
#include <atspi/atspi.h>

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
}  // namespace getword
