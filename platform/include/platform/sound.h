#pragma once
// The sound service in place of PlaySound. It plays WAVE images (PCM, 8 or 16 bits, mono or
// stereo) from memory or from files on the audio device that SDL chooses (SDL_AUDIODRIVER), and
// falls back to SDL's "dummy" device when none opens, so a machine without audio runs all the
// same. Sounds play asynchronously from the service's own copy of the samples: the caller may
// reuse its buffer as soon as the call returns. Every caller in the system asks for SND_ASYNC;
// the service plays asynchronously whatever the flags say.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr uint32_t SND_ASYNC = 0x0001;
inline constexpr uint32_t SND_NODEFAULT = 0x0002;  // no default sound when the file is missing
inline constexpr uint32_t SND_MEMORY = 0x0004;  // the sound is a WAVE image in memory
inline constexpr uint32_t SND_NOSTOP = 0x0010;  // yield to a sound of this process that still plays
inline constexpr uint32_t SND_FILENAME = 0x00020000;  // the name is a file name

// Plays a WAVE image from memory (as with SND_MEMORY); no byte past image is read. A malformed
// image or one the service cannot play is refused. Without SND_NOSTOP a new sound stops the one
// that plays; with it the call is refused while a sound of this process still plays. True when
// the sound was handed to the device.
bool playSound(std::span<const uint8_t> image, uint32_t flags);

// Plays the sound that name names: a WAVE file by Windows-form path (UTF-8). Without
// SND_FILENAME the name would first be looked up as a sound alias; the system defines none, so
// it is looked for as a file either way. A file that cannot be found plays the default sound, a
// short built-in tone, unless SND_NODEFAULT (then: false). SND_MEMORY is refused here.
bool playSound(std::string_view name, uint32_t flags);
bool playSound(std::u16string_view name, uint32_t flags);

// True while a sound of this process still plays.
bool soundPlaying();
// Waits until no sound plays, at most timeout; false when one still plays.
bool waitForSoundEnd(std::chrono::milliseconds timeout);

struct SoundDevice {
    std::string driver;  // SDL's name of the audio driver in use ("alsa", "disk", "dummy"...)
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 16;  // signed, native byte order
};

// The output device, opened if it is not open yet; nullopt when not even the dummy opens.
std::optional<SoundDevice> soundDevice();
// Stops what plays and closes the device; SDL's disk device has then written its file whole.
// The next sound opens the device again.
void closeSoundDevice();

}  // namespace platform
