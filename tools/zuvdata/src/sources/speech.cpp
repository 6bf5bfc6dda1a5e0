#include "sources/speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "sources/source_error.h"

namespace zuvdata {

namespace {

constexpr int SilenceLevel = 96;
constexpr size_t MarginSamples = SpeechSampleRate / 50;

std::mutex speechLock;  // the library keeps one synthesiser per process
std::vector<int16_t>* collecting = nullptr;

int collect(short* samples, int count, espeak_EVENT*)
{
    if (samples && count > 0 && collecting) collecting->insert(collecting->end(), samples, samples + count);
    return 0;
}

void startSynthesiser()
{
    static bool started = false;
    if (started) return;
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) throw MissingSource("espeak-ng", "its data cannot be loaded");
    if (static_cast<uint32_t>(rate) != SpeechSampleRate)
        throw std::runtime_error("espeak-ng speaks at " + std::to_string(rate) + " Hz, not 22,050 Hz");
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName(SpeechVoice) != EE_OK)
        throw MissingSource("espeak-ng", std::string("its voice ") + SpeechVoice + " is not installed");
    started = true;
}

}  // namespace

std::vector<int16_t> trimSilence(const std::vector<int16_t>& samples)
{
    size_t first = 0, last = samples.size();
    while (first < last && std::abs(samples[first]) < SilenceLevel) ++first;
    while (last > first && std::abs(samples[last - 1]) < SilenceLevel) --last;
    if (first == last) return {};
    first = first > MarginSamples ? first - MarginSamples : 0;
    last = std::min(samples.size(), last + MarginSamples);
    return std::vector<int16_t>(samples.begin() + static_cast<ptrdiff_t>(first), samples.begin() + static_cast<ptrdiff_t>(last));
}

std::vector<std::vector<int16_t>> speakSyllables(const std::vector<std::string>& texts,
                                                 const std::function<void(size_t)>& progress)
{
    std::lock_guard lock(speechLock);
    startSynthesiser();
    std::vector<std::vector<int16_t>> sounds;
    for (const std::string& text : texts) {
        std::vector<int16_t> samples;
        collecting = &samples;
        espeak_ERROR rc = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        if (rc == EE_OK) rc = espeak_Synchronize();
        collecting = nullptr;
        samples = trimSilence(samples);
        if (rc != EE_OK || samples.empty()) throw std::runtime_error("espeak-ng gave no sound for \"" + text + "\"");
        sounds.push_back(std::move(samples));
        if (progress) progress(sounds.size());
    }
    return sounds;
}

}  // namespace zuvdata
