// zd.dat and yx.dat: one fixed record per character, its entries in yx.dat.
#include <stdexcept>

#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

namespace {

// An entry takes 1+1+7+1+8 fixed units, then the L text units and a closing NUL, which gives 19 +
// L units. The owner is the record's slot + 1 unless storedOwnerIndex replaces it.
void putEntry(Bytes& yx, const YxEntry& entry, uint16_t owner)
{
    if (entry.text.size() > 0xFFFF) throw std::invalid_argument("an entry text longer than 65,535 units");
    detail::put16(yx, entry.storedOwnerIndex.value_or(owner));
    detail::put16(yx, static_cast<uint16_t>(entry.text.size()));
    detail::putUnitField(yx, entry.displayPinyin, 7, "a display pinyin");
    detail::put16(yx, entry.sectionType);
    // The sound name is widened byte by byte into units. Any byte of 0x80 or above is refused
    // before anything about the sound is written.
    std::u16string sound(entry.soundName.begin(), entry.soundName.end());
    for (char c : entry.soundName)
        if (static_cast<unsigned char>(c) >= 0x80) throw std::invalid_argument("a sound name that is not ASCII");
    detail::putUnitField(yx, sound, 8, "a sound name");
    detail::putUnits(yx, entry.text);
    detail::put16(yx, 0);
}

}  // namespace

// Each zd record is 2+1+1+2+2+4 = 12 bytes. Owners are slot + 1 in 16 bits, so there must be fewer
// than 0xFFFF characters.
DictionaryFiles writeDictionary(const std::vector<ZdCharacter>& characters)
{
    if (characters.size() >= 0xFFFF) throw std::invalid_argument("too many dictionary records for 16-bit owners");
    DictionaryFiles files;
    for (size_t slot = 0; slot < characters.size(); ++slot) {
        const ZdCharacter& c = characters[slot];
        if (c.entries.size() > 255) throw std::invalid_argument("more than 255 entries for one character");
        if (files.yx.size() / 2 > 0xFFFFFFFFu) throw std::invalid_argument("yx.dat too large");
        detail::put16(files.zd, c.character);
        // storedEntryCount lets a fixture write a wrong count.
        files.zd.push_back(c.storedEntryCount.value_or(static_cast<uint8_t>(c.entries.size())));
        files.zd.push_back(c.strokeCount);
        detail::put16(files.zd, c.radical);
        detail::put16(files.zd, c.structureKind);
        // The offset is counted in 16-bit units, not bytes. Example: after the first character's
        // single entry with a 5-unit text, the next record's offset is 19 + 5 = 24.
        detail::put32(files.zd, static_cast<uint32_t>(files.yx.size() / 2));
        for (const YxEntry& e : c.entries) putEntry(files.yx, e, static_cast<uint16_t>(slot + 1));
    }
    return files;
}

}  // namespace zuvdata::dictionary
