#pragma once
// The SDL2 audio calls of the sound service, bound from libSDL2 the first time a sound needs
// them (see system_library.h).
#include <SDL.h>

namespace platform::sound {

#define ZUV_SDL_AUDIO_CALLS(X)                                                                             \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_OpenAudioDevice) X(SDL_CloseAudioDevice)                 \
    X(SDL_PauseAudioDevice) X(SDL_SetHintWithPriority) X(SDL_ResetHint) X(SDL_GetCurrentAudioDriver)          \
    X(SDL_QueueAudio) X(SDL_GetQueuedAudioSize) X(SDL_ClearQueuedAudio) X(SDL_NewAudioStream)                 \
    X(SDL_AudioStreamPut) X(SDL_AudioStreamFlush) X(SDL_AudioStreamAvailable) X(SDL_AudioStreamGet)           \
    X(SDL_FreeAudioStream)

struct SdlAudio {
#define ZUV_DECLARE_CALL(name) decltype(&::name) name = nullptr;
    ZUV_SDL_AUDIO_CALLS(ZUV_DECLARE_CALL)
#undef ZUV_DECLARE_CALL
};

// Null when libSDL2 cannot be loaded or lacks one of the calls (said once on standard error).
const SdlAudio* sdlAudio();

}  // namespace platform::sound
