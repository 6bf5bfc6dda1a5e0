#pragma once
// Syllables spoken by espeak-ng (its library) with its voice for toned pinyin, as 16-bit mono
// PCM at 22,050 Hz.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zuvdata {

inline constexpr const char* SpeechVoice = "cmn-latn-pinyin";
inline constexpr uint32_t SpeechSampleRate = 22050;

// Speaks each text ("xue2", "lü4", "de5"); the samples of each, silence at both ends trimmed
// but for a short margin, in the texts' order. progress(done) is called as texts finish.
// Throws MissingSource when espeak-ng, its data or its voice is missing.
std::vector<std::vector<int16_t>> speakSyllables(const std::vector<std::string>& texts,
                                                 const std::function<void(size_t)>& progress = {});

// The samples with silence at both ends trimmed but for a margin of 20 ms.
std::vector<int16_t> trimSilence(const std::vector<int16_t>& samples);

}  // namespace zuvdata
