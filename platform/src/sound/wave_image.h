#pragma once
// Reading RIFF/WAVE images with every length checked against the image's end.
#include <optional>
#include <span>
#include <string>

#include "pcm.h"

namespace platform::sound {

// The PCM samples of a WAVE image; nullopt with the reason in *error for an image that is
// malformed or in a form the service does not play (only PCM, 8 or 16 bits, mono or stereo).
// The samples point into image.
std::optional<PcmView> parseWaveImage(std::span<const uint8_t> image, std::string* error = nullptr);

}  // namespace platform::sound
