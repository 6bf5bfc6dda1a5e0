#pragma once
// The pronunciation library's data files: the sound archive py.wav, its index py.idx and the
// character-to-sound-name table hz1py.txt.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zuvdata::sound {

// One py.idx record: the sound's name and the offset in py.wav just past its sound.
struct SoundIndexRecord {
    std::string name;
    uint32_t endOffset = 0;
};

// py.idx: per record its name length, its end offset (32-bit little-endian), the name and a
// byte 0. Names are at most 255 bytes.
std::vector<uint8_t> soundIndex(std::span<const SoundIndexRecord> records);

struct NamedSound {
    std::string name;
    std::vector<uint8_t> image;  // a whole WAVE image
};

struct SoundArchive {
    std::vector<uint8_t> wav;  // py.wav: the images back to back
    std::vector<SoundIndexRecord> index;  // the records of py.idx that find them, in order
};

SoundArchive soundArchive(std::span<const NamedSound> sounds);

// One hz1py.txt record: a character's two bytes in the callers' 8-bit code page and its sound
// name (at most 9 bytes).
struct CharSoundName {
    std::string character;
    std::string soundName;
};

inline constexpr size_t CharPinyinRecordBytes = 12;

// hz1py.txt: fixed 12-byte records, the name ended and padded by bytes 0.
std::vector<uint8_t> charPinyinTable(std::span<const CharSoundName> records);

}  // namespace zuvdata::sound
