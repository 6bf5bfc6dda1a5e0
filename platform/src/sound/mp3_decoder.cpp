/*
 * Decodes a whole MP3 image held in memory to interleaved 16-bit signed PCM, through the lazily
 * bound libmpg123 calls. newDecoder makes a feed-mode handle that accepts only 16-bit output at
 * each rate libmpg123 lists. decodeMp3 feeds every byte in one call, then reads 16 KiB blocks
 * until the library wants more input or is done. It takes the format from MPG123_NEW_FORMAT and
 * refuses a second, different one. The unique_ptr frees the handle on every return path.
 */
#include "mp3_decoder.h"

#include <memory>

#include "system_calls.h"

namespace platform::sound {

namespace {

// Decoding stops with nullopt once the output would exceed 256 MiB.
constexpr size_t MaxDecodedBytes = 256u << 20;

struct HandleDeleter {
    // A handle exists only after mpg123Calls() returned non-null, so the call here is never made
    // through null.
    void operator()(mpg123_handle* handle) const { mpg123Calls()->mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Null as well when libmpg123 cannot be loaded.
Handle newDecoder()
{
    const Mpg123Calls* mpg = mpg123Calls();
    if (!mpg) return nullptr;
    Handle handle(mpg->mpg123_new(nullptr, nullptr));
    if (!handle) return nullptr;
    mpg->mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate and channel count the file has, always as 16-bit signed samples.
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg->mpg123_rates(&rates, &rateCount);
    // Clears every accepted format first, so the loop below leaves 16-bit signed as the only
    // encoding.
    mpg->mpg123_format_none(handle.get());
    for (size_t i = 0; i < rateCount; ++i)
        mpg->mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Feed mode: input arrives through mpg123_feed rather than from a file.
    if (mpg->mpg123_open_feed(handle.get()) != MPG123_OK) return nullptr;
    return handle;
}

}  // namespace

std::optional<DecodedSound> decodeMp3(std::span<const uint8_t> bytes)
{
    Handle decoder = newDecoder();
    const Mpg123Calls* mpg = mpg123Calls();
    // mpg is non-null here because decoder is. All the bytes go in at once, so MPG123_NEED_MORE
    // later means the input is used up.
    if (!decoder || mpg->mpg123_feed(decoder.get(), bytes.data(), bytes.size()) != MPG123_OK) return std::nullopt;

    DecodedSound sound;
    bool formatKnown = false;
    unsigned char block[16384];
    for (;;) {
        size_t done = 0;
        const int status = mpg->mpg123_read(decoder.get(), block, sizeof block, &done);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg->mpg123_getformat(decoder.get(), &rate, &channels, &encoding);
            const PcmFormat format{static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16};
            // The result carries a single format, so a later frame with a different rate or
            // channel count fails the whole decode.
            if (formatKnown && (format.channels != sound.format.channels || format.sampleRate != sound.format.sampleRate))
                return std::nullopt;
            sound.format = format;
            formatKnown = true;
        }
        // The cap is checked before the block is appended, so samples never grow past it.
        if (sound.samples.size() + done > MaxDecodedBytes) return std::nullopt;
        sound.samples.insert(sound.samples.end(), block, block + done);
        // The bytes of this last read are appended before the loop breaks.
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) return std::nullopt;
    }
    // Input with no decodable frame, such as a text file, never reports a format and gives
    // nullopt.
    if (!formatKnown || sound.samples.empty()) return std::nullopt;
    return sound;
}

}  // namespace platform::sound
