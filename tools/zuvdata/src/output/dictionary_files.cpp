// The dictionary application's files and pingdu.dat through the dictionary writers.
#include <dictionary/dictionary_writers.h>
#include <platform/codepage.h>
#include <wordwindow/frequency_writer.h>

#include <algorithm>
#include <map>

#include "output/data_set.h"
#include "sources/glyphs.h"

namespace zuvdata {

namespace {

namespace dw = dictionary;

// The six listed codes have kinds of their own. Any other code whose high nibble is 4 counts as
// half enclosed, so 0x43 gives StructureHalfEnclosed. Everything else is unknown, so 0x22 gives
// StructureUnknown.
uint16_t structureKind(uint8_t structure)
{
    switch (structure) {
    case 0x11: return dw::StructureSingle;
    case 0x21: return dw::StructureLeftRight;
    case 0x24: return dw::StructureLeftMiddleRight;
    case 0x31: return dw::StructureTopBottom;
    case 0x34: return dw::StructureTopMiddleBottom;
    case 0x41: return dw::StructureEnclosed;
    default: return (structure >> 4) == 4 ? dw::StructureHalfEnclosed : dw::StructureUnknown;
    }
}

// The radical as the page shows it: 阝 for the two ear radicals beside a component, else the
// radical's own character (its simplified form where the character uses that).
char16_t radicalOf(const Character& c, const std::map<std::string, char16_t>& radicals)
{
    // With no residual strokes the character is the radical itself, so it falls through to the
    // table lookup.
    if ((c.radical == 163 || c.radical == 170) && c.residualStrokes > 0) return dw::RadicalFuEar;
    // The key is the radical number with a prime for the simplified form, as "85'". When no primed
    // key exists the plain "85" is tried, and 0 is returned when neither is in the table.
    std::string key = std::to_string(c.radical) + (c.simplifiedRadical ? "'" : "");
    auto it = radicals.find(key);
    if (it == radicals.end()) it = radicals.find(std::to_string(c.radical));
    return it == radicals.end() ? 0 : it->second;
}

std::u16string wordList(const DictionaryCharacter& d)
{
    std::u16string text;
    // Words are joined by a full-width comma with no leading separator, so one word gives just its
    // text.
    for (const CodedWord* w : d.words) text += (text.empty() ? u"" : u"，") + w->text;
    return text;
}

dw::ZdCharacter zdCharacter(const Model& model, const DictionaryCharacter& d)
{
    // at() throws when a dictionary unit has no entry in the characters.
    const Character& c = model.characters.at(d.unit);
    dw::ZdCharacter z{d.unit, c.strokes, radicalOf(c, model.radicals), structureKind(c.structure), {}, std::nullopt};
    for (const DictionaryReading& r : d.readings) {
        dw::YxEntry e;
        e.sectionType = dw::SectionExplanation;
        e.displayPinyin = markedSyllable(r.syllable);
        // Pinyin longer than six units is left empty rather than cut.
        if (e.displayPinyin.size() > 6) e.displayPinyin.clear();
        e.soundName = soundName(r.syllable);
        e.text = joinDefinitions(r.definitions, MaxDefinitionUnits);
        z.entries.push_back(std::move(e));
    }
    // The entry order is one explanation per reading, then the word list, then the traditional
    // forms.
    if (!d.words.empty()) z.entries.push_back({dw::SectionWords, {}, {}, wordList(d), std::nullopt});
    if (!c.traditionalForms.empty())
        z.entries.push_back({dw::SectionOther, {}, {}, u"繁体：" + std::u16string(c.traditionalForms.begin(), c.traditionalForms.end()), std::nullopt});
    return z;
}

Bytes frequencyTable(const Model& model)
{
    std::map<char16_t, wordwindow::CharacterWeights> weights;
    for (const auto& [unit, c] : model.characters) {
        // Units outside the frequency table's range are skipped.
        if (unit < wordwindow::FirstFrequencyUnit || unit > wordwindow::LastFrequencyUnit) continue;
        wordwindow::CharacterWeights w;
        // Counts are clamped to 0xFFFF, so 70000 becomes 65535. A character with neither weight is
        // left out of the map.
        if (c.setBits & (SetGb2312 | SetGbkOther)) w.gbk = static_cast<uint16_t>(std::min<uint32_t>(c.frequency, 0xFFFF));
        if (c.inBig5) w.big5 = static_cast<uint16_t>(std::min<uint32_t>(c.traditionalFrequency, 0xFFFF));
        if (w.gbk || w.big5) weights[unit] = w;
    }
    return wordwindow::writeFrequencyTable(weights);
}

// Every simplified character with its full codes, one record per code, in code order and, for
// one code, the most frequent character first.
Bytes characterList(const Model& model)
{
    // There is one pair per code, so a character with two full codes is listed twice.
    std::vector<std::pair<std::string, const Character*>> listed;
    for (const auto& [unit, c] : model.characters)
        if ((c.setBits & SetGb2312) && !gbkCharacter(unit).empty())
            for (const std::string& code : c.codes) listed.emplace_back(code, &c);
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return moreFrequent(*a.second, *b.second);
    });
    std::vector<dw::ListRecord> records;
    // Each record holds the character's GBK bytes, in the sorted order.
    for (const auto& [code, c] : listed) records.push_back({code, gbkCharacter(c->unit)});
    return dw::writeCharacterList(records);
}

void englishFiles(const Model& model, Files& files)
{
    std::vector<dw::EnglishEntry> characters, words;
    // emplace keeps the first word seen for a text, so a word shared by several characters is
    // listed once, and the map orders the words by text.
    std::map<std::u16string, const CodedWord*> listedWords;
    for (const DictionaryCharacter& d : model.dictionary) {
        std::vector<std::string> definitions;
        // The definitions of all readings are pooled before the length limit applies.
        for (const DictionaryReading& r : d.readings) definitions.insert(definitions.end(), r.definitions.begin(), r.definitions.end());
        characters.push_back({std::u16string(1, d.unit), joinDefinitions(definitions, MaxDefinitionUnits)});
        for (const CodedWord* w : d.words) listedWords.emplace(w->text, w);
    }
    for (const auto& [text, w] : listedWords) words.push_back({text, joinDefinitions(w->definitions, MaxDefinitionUnits)});
    dw::EnglishFiles english = dw::writeEnglish(characters, words);
    files["english.dat"] = std::move(english.data);
    files["engHZ.idx"] = std::move(english.characterIndex);
    files["engCI.idx"] = std::move(english.wordIndex);
}

}  // namespace

// Every dictionary character gets a zd/yx record. Only the characters the font renders get a
// picture and a tif.idx entry.
Files dictionaryFiles(const Model& model, const GlyphRenderer& glyphs)
{
    Files files;
    files["pingdu.dat"] = frequencyTable(model);
    files["jtzi0.txt"] = characterList(model);

    std::vector<dw::ZdCharacter> records;
    std::vector<char16_t> pictured;
    for (const DictionaryCharacter& d : model.dictionary) {
        records.push_back(zdCharacter(model, d));
        std::vector<uint8_t> coverage = glyphs.render(d.unit, PictureSize);
        // A character the font lacks keeps its record and has no picture.
        if (coverage.empty()) continue;
        pictured.push_back(d.unit);
        files["tif/" + dw::pictureFileName(d.unit)] = dw::writeCharacterPicture(PictureSize, PictureSize, coverage);
    }
    dw::DictionaryFiles dictionary = dw::writeDictionary(records);
    files["zd.dat"] = std::move(dictionary.zd);
    files["yx.dat"] = std::move(dictionary.yx);
    files["tif.idx"] = dw::writePictureIndex(pictured);
    files["htmlhead.txt"] = dw::writePageHead(dw::samplePageHead());
    files["sound.gif"] = dw::writeSoundIcon();
    englishFiles(model, files);
    return files;
}

}  // namespace zuvdata
