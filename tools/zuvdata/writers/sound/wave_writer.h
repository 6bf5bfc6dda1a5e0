#pragma once
// WAVE images: a RIFF header, a PCM "fmt " chunk and a "data" chunk, as a file holds them.
#include <cstdint>
#include <span>
#include <vector>

namespace zuvdata::sound {

struct PcmFormat {
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;

    uint16_t frameBytes() const { return static_cast<uint16_t>(channels * (bitsPerSample / 8)); }
};

// The WAVE image of PCM samples, laid out as the format says (16-bit samples little-endian).
std::vector<uint8_t> waveImage(const PcmFormat& format, std::span<const uint8_t> samples);

// 16-bit samples as the little-endian bytes a WAVE image holds.
std::vector<uint8_t> sampleBytes(std::span<const int16_t> samples);

}  // namespace zuvdata::sound
