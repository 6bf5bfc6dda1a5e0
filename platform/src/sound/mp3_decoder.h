#pragma once
// MP3 files decoded whole to 16-bit PCM with libmpg123.
#include <optional>
#include <span>
#include <vector>

#include "pcm.h"

namespace platform::sound {

struct DecodedSound {
    PcmFormat format;
    std::vector<uint8_t> samples;
};

// nullopt when the bytes hold no MPEG audio, change format midway, or decode to more than the
// service plays.
std::optional<DecodedSound> decodeMp3(std::span<const uint8_t> bytes);

}  // namespace platform::sound
