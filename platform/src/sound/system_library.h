#pragma once
// A library of the system that the sound service needs only once a sound plays (SDL2 and the
// sound servers and codecs behind it, libmpg123): opened by its soname on first use rather than
// linked, so that the program's start does not load and bind some thirty libraries for nothing.
#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace platform::sound {

class SystemLibrary {
public:
    explicit SystemLibrary(const char* soname) : soname_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_) complain(dlerror());
    }
    // Kept for the rest of the process: the calls bound from it are.
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }

    // Binds function to the library's export name; false (said on standard error) when it lacks it.
    template <typename Function>
    bool bind(Function*& function, const char* name)
    {
        function = handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
        if (handle_ && !function) complain((std::string("no ") + name).c_str());
        return function != nullptr;
    }

private:
    void complain(const char* why) const
    {
        std::fprintf(stderr, "Zuvdex: sound cannot play: %s: %s\n", soname_, why ? why : "cannot be loaded");
    }

    const char* soname_;
    void* handle_;
};

}  // namespace platform::sound
