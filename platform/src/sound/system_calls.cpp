#include "system_calls.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>
#include <string>

namespace platform::sound {

namespace {

// SDL2 (and the sound servers and codecs behind it) and libmpg123 are needed only once a sound
// plays: opened by soname on first use rather than linked, the program's start does not load
// and bind some thirty libraries for nothing.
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

}  // namespace

#define ZUV_BIND_CALL(name) &&library.bind(calls.name, #name)

const SdlAudio* sdlAudio()
{
    static const std::optional<SdlAudio> audio = []() -> std::optional<SdlAudio> {
        static SystemLibrary library("libSDL2-2.0.so.0");
        SdlAudio calls;
        if (!(library.loaded() ZUV_SDL_AUDIO_CALLS(ZUV_BIND_CALL))) return std::nullopt;
        return calls;
    }();
    return audio ? &*audio : nullptr;
}

const Mpg123Calls* mpg123Calls()
{
    static const std::optional<Mpg123Calls> decoder = []() -> std::optional<Mpg123Calls> {
        static SystemLibrary library("libmpg123.so.0");
        Mpg123Calls calls;
        if (!(library.loaded() ZUV_MPG123_CALLS(ZUV_BIND_CALL))) return std::nullopt;
        calls.mpg123_init();
        return calls;
    }();
    return decoder ? &*decoder : nullptr;
}

#undef ZUV_BIND_CALL

}  // namespace platform::sound
