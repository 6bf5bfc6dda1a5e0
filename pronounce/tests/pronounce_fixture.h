#pragma once
// Fixtures of the sound engine's tests: installation folders with py.idx, py.wav and
// hz1py.txt, registry stores that point at them, and calls of PronounceString in a child.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pronounce.h>
#include <sound/sound_files_writer.h>
#include <sound/wave_writer.h>

namespace pronouncetest {

// The disk device's format: sounds in it reach the device's file byte for byte.
inline constexpr zuvdata::sound::PcmFormat DeviceFormat{2, 44100, 16};

struct FixtureSound {
    std::string name;
    std::vector<uint8_t> samples;  // as the device receives them
    zuvdata::sound::NamedSound named() const;
};

FixtureSound fixtureSound(std::string name, double seconds, int seed);

// The three data files; a missing one is not written.
struct DataFiles {
    std::optional<std::vector<uint8_t>> index;  // py.idx
    std::optional<std::vector<uint8_t>> archive;  // py.wav
    std::optional<std::vector<uint8_t>> table;  // hz1py.txt
};

// py.wav and py.idx of the sounds, in order, and hz1py.txt of the characters.
DataFiles dataFiles(const std::vector<FixtureSound>& sounds, const std::vector<zuvdata::sound::CharSoundName>& chars);
// Writes folder/data/py.idx, py.wav and hz1py.txt.
void writeDataFiles(const std::string& folder, const DataFiles& files);

inline constexpr std::string_view DefaultProductCode = "{F7519BE3-DDEC-40AB-AF61-2B0D760EF7D7}";

// A registry store that holds, when given, the uninstall entry of productCode with its
// "InstallLocation" and the setting "InstallProductCode".
struct RegistryContents {
    std::optional<std::string> installLocation;
    std::string productCode = std::string(DefaultProductCode);
    std::optional<std::string> installProductCodeSetting;
};
void writeRegistry(const std::string& file, const RegistryContents& contents);

// In a child: uses the registry store file, loads the library and binds PronounceString (null,
// with the reason printed, when it cannot).
PronouncePronounceString* loadEngine(const std::string& registryFile, std::string_view library = "Pronounce.dll");

// PronounceString with text in a buffer of its own, with the spare byte the "shi" rewrite needs.
int32_t play(PronouncePronounceString* engine, std::string_view text);
// The same in probe mode: a byte 0 in front of the text.
int32_t probe(PronouncePronounceString* engine, std::string_view text);

}  // namespace pronouncetest
