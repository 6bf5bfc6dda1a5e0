#include "system_calls.h"

#include <optional>

#include "system_library.h"

namespace platform::sound {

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
