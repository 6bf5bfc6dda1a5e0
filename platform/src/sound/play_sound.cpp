// PlaySound: WAVE images from memory or files, the default sound, and the state tests wait on.
#include <platform/codepage.h>
#include <platform/file.h>
#include <platform/sound.h>

#include <thread>

#include "audio_output.h"
#include "default_sound.h"
#include "wave_image.h"

namespace platform {

namespace {

// WAVE files above this size are refused rather than read into memory.
constexpr uint64_t MaxWaveFileBytes = 256u << 20;

bool play(const sound::PcmView& pcm, uint32_t flags)
{
    return sound::queueSound(pcm, (flags & SND_NOSTOP) != 0) == sound::QueueResult::Queued;
}


}  // namespace

bool playSound(std::span<const uint8_t> image, uint32_t flags)
{
    const auto pcm = sound::parseWaveImage(image);
    return pcm && play(*pcm, flags);
}

bool playSound(std::string_view name, uint32_t flags)
{
    if (flags & SND_MEMORY) return false;
    if ((flags & SND_NOSTOP) && soundPlaying()) return false;

    // No sound aliases are defined, so with or without SND_FILENAME the name is a file.
    const auto file = File::open(name, FileAccess::Read);
    if (!file) return !(flags & SND_NODEFAULT) && play(sound::defaultSound(), flags);

    const auto size = file->size();
    if (!size || *size > MaxWaveFileBytes) return false;
    const auto image = file->readAll();
    if (!image) return false;
    return playSound(*image, flags);
}

bool playSound(std::u16string_view name, uint32_t flags) { return playSound(utf16ToUtf8(name), flags); }

bool soundPlaying() { return sound::soundQueued(); }

bool waitForSoundEnd(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (soundPlaying()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::optional<SoundDevice> soundDevice() { return sound::openDevice(); }

void closeSoundDevice() { sound::closeDevice(); }

}  // namespace platform
