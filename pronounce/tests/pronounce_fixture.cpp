/*
 * Builds the engine's test fixtures. These are samples in the disk device's format, the three data
 * files written from them, a registry store holding the uninstall entry, and a bound
 * PronounceString. The play and probe helpers copy the text into a buffer the engine may write
 * into.
 */
#include "pronounce_fixture.h"

#include <cstdio>
#include <cstdlib>

#include <platform/loader.h>
#include <platform/registry.h>
#include <sound_test_support.h>
#include <testsupport.h>

namespace pronouncetest {

zuvdata::sound::NamedSound FixtureSound::named() const { return {name, zuvdata::sound::waveImage(DeviceFormat, samples)}; }

FixtureSound fixtureSound(std::string name, double seconds, int seed)
{
    // Samples per channel times channels: 0.01 s at 44,100 Hz stereo gives 441 * 2 = 882 samples.
    const auto count = static_cast<size_t>(DeviceFormat.sampleRate * seconds) * DeviceFormat.channels;
    return {std::move(name), zuvdata::sound::sampleBytes(soundtest::distinctSamples(count, seed))};
}

DataFiles dataFiles(const std::vector<FixtureSound>& sounds, const std::vector<zuvdata::sound::CharSoundName>& chars)
{
    std::vector<zuvdata::sound::NamedSound> named;
    for (const auto& sound : sounds) named.push_back(sound.named());
    const auto archive = zuvdata::sound::soundArchive(named);
    // The index is built from the records the archive writer returns, so its end offsets match
    // where each wave image lies in py.wav.
    return {zuvdata::sound::soundIndex(archive.index), archive.wav, zuvdata::sound::charPinyinTable(chars)};
}

void writeDataFiles(const std::string& folder, const DataFiles& files)
{
    if (files.index) testsupport::writeFile(folder + "/data/py.idx", *files.index);
    if (files.archive) testsupport::writeFile(folder + "/data/py.wav", *files.archive);
    if (files.table) testsupport::writeFile(folder + "/data/hz1py.txt", *files.table);
}

void writeRegistry(const std::string& file, const RegistryContents& contents)
{
    using namespace platform;
    RegistryData data;
    // The product's settings key is created even when no value is set in it.
    data.createKey(Hive::LocalMachine, "SOFTWARE\\Zuvdex");
    if (contents.installLocation) {
        data.setValue(Hive::LocalMachine,
                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + contents.productCode,
                      "InstallLocation", RegistryValue::string(*contents.installLocation));
    }
    if (contents.installProductCodeSetting) {
        data.setValue(Hive::LocalMachine, "SOFTWARE\\Zuvdex", "InstallProductCode",
                      RegistryValue::string(*contents.installProductCodeSetting));
    }
    testsupport::writeFile(file, data.serialize());
}

PronouncePronounceString* loadEngine(const std::string& registryFile, std::string_view library)
{
    // Names the registry store file through the environment, set before the library is loaded.
    setenv("ZUV_REGISTRY", registryFile.c_str(), 1);
    std::string error;
    auto module = platform::loadLibrary(library, &error);
    if (!module) {
        std::printf("cannot load %s: %s\n", std::string(library).c_str(), error.c_str());
        return nullptr;
    }
    auto* engine = reinterpret_cast<PronouncePronounceString*>(platform::getProcAddress(module, "PronounceString"));
    if (!engine) std::printf("no PronounceString in %s\n", std::string(library).c_str());
    return engine;
}

int32_t play(PronouncePronounceString* engine, std::string_view text)
{
    std::string buffer(text);
    // Two trailing zeros: one ends the text, and the other is the spare byte that rewriting "shi"
    // to "shi1" writes into.
    buffer.push_back('\0');
    buffer.push_back('\0');
    return engine(buffer.data());
}

int32_t probe(PronouncePronounceString* engine, std::string_view text)
{
    // A leading byte 0 switches the engine to probe mode, and the name starts at the next byte.
    return play(engine, std::string(1, '\0') + std::string(text));
}

}  // namespace pronouncetest
