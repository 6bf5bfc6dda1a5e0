#pragma once
// The calls of the sound service into SDL2 (the audio device) and libmpg123 (MP3 files), bound
// from the libraries the first time a sound needs them: the program's start loads neither.
#include <SDL.h>
#include <mpg123.h>

namespace platform::sound {

#define ZUV_SDL_AUDIO_CALLS(X)                                                                             \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_OpenAudioDevice) X(SDL_CloseAudioDevice)                 \
    X(SDL_PauseAudioDevice) X(SDL_SetHintWithPriority) X(SDL_ResetHint) X(SDL_GetCurrentAudioDriver)          \
    X(SDL_QueueAudio) X(SDL_GetQueuedAudioSize) X(SDL_ClearQueuedAudio) X(SDL_NewAudioStream)                 \
    X(SDL_AudioStreamPut) X(SDL_AudioStreamFlush) X(SDL_AudioStreamAvailable) X(SDL_AudioStreamGet)           \
    X(SDL_FreeAudioStream)

#define ZUV_MPG123_CALLS(X)                                                                                \
    X(mpg123_init) X(mpg123_new) X(mpg123_delete) X(mpg123_param) X(mpg123_rates) X(mpg123_format_none)      \
    X(mpg123_format) X(mpg123_open_feed) X(mpg123_feed) X(mpg123_read) X(mpg123_getformat)

#define ZUV_DECLARE_CALL(name) decltype(&::name) name = nullptr;
struct SdlAudio {
    ZUV_SDL_AUDIO_CALLS(ZUV_DECLARE_CALL)
};
struct Mpg123Calls {
    ZUV_MPG123_CALLS(ZUV_DECLARE_CALL)
};
#undef ZUV_DECLARE_CALL

// Null when libSDL2 cannot be loaded or lacks one of the calls (said once on standard error).
const SdlAudio* sdlAudio();
// Null when libmpg123 cannot be loaded or lacks one of the calls (said once on standard error);
// mpg123_init has run when it is not.
const Mpg123Calls* mpg123Calls();

}  // namespace platform::sound
