// py.idx and hz1py.txt, the sound index and the character-to-sound-name table, searched as
// PronounceString searches them. Input: the name asked for (at most 255 bytes), py.idx, hz1py.txt.
#include <algorithm>
#include <cstdlib>

#include "fuzz_input.h"
#include "sound_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 3);
    const fuzz::Bytes name(parts[0].begin(), parts[0].begin() + std::min<size_t>(parts[0].size(), 255));
    // The library zero-fills a short table to its searched size.
    fuzz::Bytes& table = parts[2];
    if (table.size() < pronounce::CharPinyinTableBytes) table.resize(pronounce::CharPinyinTableBytes, 0);
    table.shrink_to_fit();

    std::string_view key(reinterpret_cast<const char*>(name.data()), name.size());
    if (key.size() == 2 && (static_cast<uint8_t>(key[0]) & 0x80)) {
        const auto soundName = pronounce::findCharSoundName(table, key);
        if (!soundName) return 0;
        if (soundName->size() > pronounce::CharPinyinRecordBytes - 2) std::abort();
        key = *soundName;
    }
    pronounce::findSound(parts[1], key);
    return 0;
}
