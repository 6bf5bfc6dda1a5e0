#include "audio_output.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "system_calls.h"

namespace platform::sound {

namespace {

// What the service asks of the device; SDL may change the rate and the channel count to what
// the hardware prefers, and every sound is converted to what it got.
constexpr int PreferredRate = 44100;
constexpr int PreferredChannels = 2;
constexpr Uint16 DeviceBufferFrames = 1024;
// Longer sounds are refused: their converted samples would take too much memory.
constexpr uint64_t MaxSoundSeconds = 20 * 60;
constexpr int ChunkBytes = 1 << 20;

std::mutex deviceMutex;
const SdlAudio* sdl = nullptr;  // bound with the first sound
SDL_AudioDeviceID device = 0;
SDL_AudioSpec deviceSpec{};
std::string driverName;

SDL_AudioDeviceID openWithCurrentDriver()
{
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = PreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = PreferredChannels;
    wanted.samples = DeviceBufferFrames;
    const SDL_AudioDeviceID opened = sdl->SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &deviceSpec, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (opened == 0) sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return opened;
}

// Under deviceMutex.
bool ensureOpen()
{
    if (device != 0) return true;
    if (!sdl && !(sdl = sdlAudio())) return false;
    device = openWithCurrentDriver();
    if (device == 0) {
        // No device (a machine without audio, a disk file that cannot be written): the dummy
        // device consumes the samples in real time, so playing still behaves as it should.
        sdl->SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device = openWithCurrentDriver();
        sdl->SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (device == 0) return false;
    const char* driver = sdl->SDL_GetCurrentAudioDriver();
    driverName = driver ? driver : "";
    sdl->SDL_PauseAudioDevice(device, 0);
    return true;
}

bool put(SDL_AudioStream* stream, std::span<const uint8_t> bytes)
{
    for (size_t at = 0; at < bytes.size(); at += ChunkBytes) {
        const auto chunk = bytes.subspan(at, std::min<size_t>(ChunkBytes, bytes.size() - at));
        if (sdl->SDL_AudioStreamPut(stream, chunk.data(), static_cast<int>(chunk.size())) != 0) return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> convertForDevice(const PcmView& pcm)
{
    const PcmFormat& from = pcm.format;
    const uint64_t frames = pcm.samples.size() / from.frameBytes();
    const uint64_t deviceFrameBytes = uint64_t{deviceSpec.channels} * (SDL_AUDIO_BITSIZE(deviceSpec.format) / 8);
    const uint64_t wanted = (frames * deviceSpec.freq + from.sampleRate - 1) / from.sampleRate * deviceFrameBytes;
    // SDL's stream counts bytes in an int.
    if (frames > MaxSoundSeconds * from.sampleRate || wanted > INT32_MAX / 2) return std::nullopt;
    SDL_AudioStream* stream =
        sdl->SDL_NewAudioStream(from.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, from.channels,
                           static_cast<int>(from.sampleRate), deviceSpec.format, deviceSpec.channels, deviceSpec.freq);
    if (!stream) return std::nullopt;

    // When it resamples, SDL's stream keeps its filter's look-ahead (512 frames, more when the
    // rate goes down) back even at the flush, which would cut the end of the sound. Silence
    // behind the samples pushes them all out; the output is cut to the sound's own length.
    const uint64_t lookAhead = 1024 * (1 + from.sampleRate / static_cast<uint64_t>(deviceSpec.freq));
    const std::vector<uint8_t> silence(lookAhead * from.frameBytes(), from.bitsPerSample == 8 ? 0x80 : 0);
    std::vector<uint8_t> converted;
    bool ok = put(stream, pcm.samples) && put(stream, silence) && sdl->SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        converted.resize(static_cast<size_t>(sdl->SDL_AudioStreamAvailable(stream)));
        const int got = sdl->SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
        ok = got >= 0;
        converted.resize(ok ? std::min<size_t>(static_cast<size_t>(got), wanted) : 0);
    }
    sdl->SDL_FreeAudioStream(stream);
    if (!ok) return std::nullopt;
    return converted;
}

}  // namespace

QueueResult queueSound(const PcmView& pcm, bool yieldToPlaying)
{
    std::lock_guard lock(deviceMutex);
    if (!ensureOpen()) return QueueResult::Failed;
    if (yieldToPlaying && sdl->SDL_GetQueuedAudioSize(device) > 0) return QueueResult::Busy;
    const auto converted = convertForDevice(pcm);
    if (!converted) return QueueResult::Failed;
    sdl->SDL_ClearQueuedAudio(device);
    for (size_t at = 0; at < converted->size(); at += ChunkBytes) {
        const auto length = static_cast<Uint32>(std::min<size_t>(ChunkBytes, converted->size() - at));
        if (sdl->SDL_QueueAudio(device, converted->data() + at, length) != 0) {
            sdl->SDL_ClearQueuedAudio(device);
            return QueueResult::Failed;
        }
    }
    return QueueResult::Queued;
}

bool soundQueued()
{
    std::lock_guard lock(deviceMutex);
    return device != 0 && sdl->SDL_GetQueuedAudioSize(device) > 0;
}

std::optional<SoundDevice> openDevice()
{
    std::lock_guard lock(deviceMutex);
    if (!ensureOpen()) return std::nullopt;
    return SoundDevice{driverName, deviceSpec.freq, deviceSpec.channels, SDL_AUDIO_BITSIZE(deviceSpec.format)};
}

void closeDevice()
{
    std::lock_guard lock(deviceMutex);
    if (device == 0) return;
    sdl->SDL_CloseAudioDevice(device);
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}

}  // namespace platform::sound
