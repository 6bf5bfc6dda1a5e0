/*
 * Builds the byte images of the pronunciation data files. soundArchive appends whole WAVE images
 * back to back and records where each one ends, and its index can go straight to soundIndex, which
 * serializes those records. A sound's start is therefore the previous record's end offset, or 0
 * for the first. charPinyinTable packs character and sound-name pairs into fixed-size records.
 */
#include "sound_files_writer.h"

#include <stdexcept>

namespace zuvdata::sound {

std::vector<uint8_t> soundIndex(std::span<const SoundIndexRecord> records)
{
    std::vector<uint8_t> out;
    for (const auto& record : records) {
        // The name length is stored in a single byte, hence the 255 limit; the end offset follows
        // low byte first, so 0x00012345 is written as 45 23 01 00.
        if (record.name.size() > 255) throw std::invalid_argument("soundIndex: name longer than 255 bytes");
        out.push_back(static_cast<uint8_t>(record.name.size()));
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(record.endOffset >> shift));
        out.insert(out.end(), record.name.begin(), record.name.end());
        out.push_back(0);
    }
    return out;
}

SoundArchive soundArchive(std::span<const NamedSound> sounds)
{
    SoundArchive archive;
    for (const auto& sound : sounds) {
        // The size is checked before appending so every recorded end offset fits in 32 bits.
        if (archive.wav.size() + sound.image.size() > UINT32_MAX)
            throw std::invalid_argument("soundArchive: the archive outgrows 32-bit offsets");
        archive.wav.insert(archive.wav.end(), sound.image.begin(), sound.image.end());
        archive.index.push_back({sound.name, static_cast<uint32_t>(archive.wav.size())});
    }
    return archive;
}

std::vector<uint8_t> charPinyinTable(std::span<const CharSoundName> records)
{
    std::vector<uint8_t> out;
    out.reserve(records.size() * CharPinyinRecordBytes);
    for (const auto& record : records) {
        if (record.character.size() != 2) throw std::invalid_argument("charPinyinTable: a character is two bytes");
        if (record.soundName.size() > CharPinyinRecordBytes - 3)
            throw std::invalid_argument("charPinyinTable: sound name longer than 9 bytes");
        const size_t start = out.size();
        out.insert(out.end(), record.character.begin(), record.character.end());
        out.insert(out.end(), record.soundName.begin(), record.soundName.end());
        // Pads the record with zeros to 12 bytes; the 9-byte name limit always leaves at least one
        // 0, and a 4-byte name gets 6 zeros.
        out.resize(start + CharPinyinRecordBytes, 0);
    }
    return out;
}

}  // namespace zuvdata::sound
