#pragma once
// PCM samples as the sound service plays them: 8-bit unsigned or 16-bit signed little-endian,
// channels interleaved.
#include <cstdint>
#include <span>

namespace platform::sound {

struct PcmFormat {
    uint16_t channels = 1;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 16;

    uint32_t frameBytes() const { return uint32_t{channels} * (bitsPerSample / 8u); }
};

struct PcmView {
    PcmFormat format;
    std::span<const uint8_t> samples;
};

}  // namespace platform::sound
