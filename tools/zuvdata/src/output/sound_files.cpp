// The recorded sounds through the sound writers.
#include <sound/sound_files_writer.h>
#include <sound/wave_writer.h>

#include "output/data_set.h"
#include "sources/speech.h"

namespace zuvdata {

std::map<std::string, std::string> soundsToSpeak(const Model& model)
{
    std::map<std::string, std::string> sounds;
    // Syllables that are absent, that splitSyllable rejects, or that give an empty name are
    // skipped. emplace keeps the first spoken text for a name, so readings shared by many
    // characters give one sound.
    auto add = [&](const std::optional<Syllable>& s) {
        if (!s || !splitSyllable(*s)) return;
        std::string name = soundName(*s);
        if (!name.empty()) sounds.emplace(name, spokenSyllable(*s));
    };
    for (const auto& [unit, c] : model.characters) {
        add(c.reading);
        add(c.alternateReading);
    }
    for (const DictionaryCharacter& d : model.dictionary)
        for (const DictionaryReading& r : d.readings) add(r.syllable);
    return sounds;
}

Files soundFiles(const Model& model, const std::map<std::string, std::vector<int16_t>>& samples)
{
    // The PCM format is mono, at SpeechSampleRate, 16 bits per sample.
    const sound::PcmFormat format{1, SpeechSampleRate, 16};
    std::vector<sound::NamedSound> sounds;
    // Sounds enter the archive in name order, as the map iterates.
    for (const auto& [name, pcm] : samples) sounds.push_back({name, sound::waveImage(format, sound::sampleBytes(pcm))});
    sound::SoundArchive archive = sound::soundArchive(sounds);

    std::vector<sound::CharSoundName> table;
    for (const auto& [unit, c] : model.characters) {
        std::string bytes = gbkCharacter(unit);
        // Characters with no GBK bytes or no reading are left out of hz1py.txt.
        if (bytes.empty() || !c.reading) continue;
        std::string name = soundName(*c.reading);
        // Only names that have a recorded sample are listed, so the table never points past the
        // archive.
        if (!samples.count(name)) continue;
        table.push_back({bytes, name});
    }
    return {{"data/py.idx", sound::soundIndex(archive.index)},
            {"data/py.wav", std::move(archive.wav)},
            {"data/hz1py.txt", sound::charPinyinTable(table)}};
}

}  // namespace zuvdata
