/*
 * Encodes 16-bit mono samples into an MP3 image in memory through LAME, at 64 kbit/s and with the
 * same sample rate in and out. The whole input is passed in one call, then flushed into the rest
 * of the same buffer, and the buffer is cut down to the bytes actually produced.
 */
#include "mp3_writer.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

namespace zuvdata::sound {

std::vector<uint8_t> mp3Image(uint32_t sampleRate, std::span<const int16_t> samples)
{
    // The handle is closed by lame_close on every exit, including each throw below.
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) throw std::runtime_error("mp3Image: LAME does not start");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), static_cast<int>(sampleRate));
    lame_set_out_samplerate(lame.get(), static_cast<int>(sampleRate));
    lame_set_brate(lame.get(), 64);
    lame_set_quality(lame.get(), 5);
    if (lame_init_params(lame.get()) < 0) throw std::invalid_argument("mp3Image: LAME refuses the format");

    // LAME's own bound for the output buffer: 1.25 × samples + 7200 bytes.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200);
    // A copy of the samples, since lame_encode_buffer takes non-const pointers; the same buffer
    // goes in as both channels.
    std::vector<int16_t> pcm(samples.begin(), samples.end());
    const int encoded = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                           out.data(), static_cast<int>(out.size()));
    if (encoded < 0) throw std::runtime_error("mp3Image: encoding failed");
    // The flush writes LAME's last buffered frames straight after the encoded bytes, into the room
    // still left in out.
    const int flushed = lame_encode_flush(lame.get(), out.data() + encoded, static_cast<int>(out.size()) - encoded);
    if (flushed < 0) throw std::runtime_error("mp3Image: encoding failed");
    // Shrinks the buffer to the bytes LAME actually produced.
    out.resize(static_cast<size_t>(encoded + flushed));
    return out;
}

}  // namespace zuvdata::sound
