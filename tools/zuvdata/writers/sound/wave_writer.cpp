/*
 * Serializes PCM samples into a complete WAVE image behind a 44-byte header, writing every field
 * little-endian through put16, put32 and putTag. sampleBytes turns signed 16-bit samples into the
 * byte span that waveImage takes.
 */
#include "wave_writer.h"

#include <stdexcept>

namespace zuvdata::sound {

namespace {

void put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    // Copies only the four tag characters and leaves out the literal's terminator.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> waveImage(const PcmFormat& format, std::span<const uint8_t> samples)
{
    if (format.bitsPerSample % 8 != 0 || format.channels == 0 || format.sampleRate == 0)
        throw std::invalid_argument("waveImage: not a PCM format");
    constexpr uint32_t HeaderBytes = 44;
    // Keeps the header plus the data within 32 bits so the RIFF size field cannot wrap.
    if (samples.size() > UINT32_MAX - HeaderBytes) throw std::invalid_argument("waveImage: too many samples");
    const auto dataBytes = static_cast<uint32_t>(samples.size());
    // RIFF chunks are word-aligned: an odd data size gets one pad byte, which the RIFF size counts
    // but the data size does not.
    const uint32_t padding = dataBytes % 2;

    std::vector<uint8_t> out;
    out.reserve(HeaderBytes + dataBytes + padding);
    putTag(out, "RIFF");
    // The RIFF size leaves out the 8 bytes of the tag and size field, so 1000 data bytes give 36 +
    // 1000 = 1036.
    put32(out, HeaderBytes - 8 + dataBytes + padding);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, format.channels);
    put32(out, format.sampleRate);
    // Byte rate: 22050 Hz mono 16-bit gives 22050 * 2 = 44100.
    put32(out, format.sampleRate * format.frameBytes());
    put16(out, format.frameBytes());
    put16(out, format.bitsPerSample);
    putTag(out, "data");
    put32(out, dataBytes);
    out.insert(out.end(), samples.begin(), samples.end());
    if (padding) out.push_back(0);
    return out;
}

std::vector<uint8_t> sampleBytes(std::span<const int16_t> samples)
{
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t sample : samples) put16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace zuvdata::sound
