#pragma once
// MP3 files encoded with LAME, for the fixtures of the MCI commands.
#include <cstdint>
#include <span>
#include <vector>

namespace zuvdata::sound {

// The MP3 file of 16-bit mono samples at sampleRate (a rate MPEG audio has: 44100, 22050...).
std::vector<uint8_t> mp3Image(uint32_t sampleRate, std::span<const int16_t> samples);

}  // namespace zuvdata::sound
