/*
 * Builds the fallback tone once and hands it out as a mono, 16-bit, 22050 Hz PcmView. makeTone
 * writes a sine wave as little-endian bytes, with short linear ramps at both ends. defaultSound
 * keeps those bytes in a function-local static, so the span in every returned view stays valid for
 * the rest of the process.
 */
#include "default_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::sound {

namespace {

constexpr uint32_t ToneRate = 22050;
constexpr double ToneHertz = 880.0;
constexpr double ToneSeconds = 0.15;
constexpr double FadeSeconds = 0.01;  // soft edges, so the tone does not click
constexpr double Amplitude = 8000.0;

std::vector<uint8_t> makeTone()
{
    // 22050 * 0.15 = 3307.5, which truncates to 3307 frames; the ramps take 22050 * 0.01 = 220.5
    // frames.
    const auto frames = static_cast<size_t>(ToneRate * ToneSeconds);
    const auto fadeFrames = static_cast<double>(ToneRate * FadeSeconds);
    std::vector<uint8_t> bytes;
    bytes.reserve(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Rises from 0 at the first frame, stays at 1 in the middle, and falls to 0 at the last
        // frame. For example, frame 110 gets 110 / 220.5, about 0.5.
        const double edge = std::min({1.0, i / fadeFrames, (frames - 1 - i) / fadeFrames});
        const double value = Amplitude * edge * std::sin(2 * std::numbers::pi * ToneHertz * i / ToneRate);
        // Going through int16_t keeps the two's-complement bits of negative values; the low byte
        // is pushed first.
        const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(value)));
        bytes.push_back(static_cast<uint8_t>(sample));
        bytes.push_back(static_cast<uint8_t>(sample >> 8));
    }
    return bytes;
}

}  // namespace

PcmView defaultSound()
{
    static const std::vector<uint8_t> tone = makeTone();
    return {{1, ToneRate, 16}, tone};
}

}  // namespace platform::sound
