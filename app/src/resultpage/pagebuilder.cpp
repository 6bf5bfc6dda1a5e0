/*
 * buildPage writes nothing for an empty query; otherwise it runs one PageBuild for the query's
 * first unit. run writes the page head when there is one. It then takes the dictionary path when
 * the character has a ZdTable record and is not NUL, or the code-book path when it does not, and
 * it ends with the picture and the closing line. The dictionary path patches and cleans each entry
 * of the yx image in place before writing it, so the corrections stay in the shared data.
 */
#include "pagebuilder.h"

#include <algorithm>
#include <array>
#include <vector>

#include <platform/codepage.h>

#include "entryfixes.h"
#include "pagelines.h"
#include "searchview/structurenames.h"

namespace resultpage {

namespace {

constexpr char16_t RadicalFuEar = 0x0029;  // stands for 阝
constexpr size_t MaxWordUnits = 124;
// The longest pinyin that a word of MaxWordUnits gives (16 bytes a unit) and its terminator.
constexpr size_t PinyinBufBytes = 16 * MaxWordUnits + 1;
// A character's pinyin: 64 bytes for a word of the word-pinyin table, and the terminator.
constexpr size_t CharacterPinyinBytes = 65;

// Any unit outside this range splits a text into separate words.
bool isWordUnit(char16_t unit) { return unit >= 0x3401 && unit <= 0xDFFF; }

// A unit as a string: empty for NUL, as a C string of it would be.
std::u16string_view unitString(const char16_t& unit) { return unit ? std::u16string_view(&unit, 1) : std::u16string_view(); }

class PageBuild {
public:
    PageBuild(const PageQuery& query, const PageSources& sources, const PageCalls& calls)
        : query_(query), sources_(sources), calls_(calls), character_(query.lastQuery.front())
    {
    }

    void run()
    {
        if (!sources_.data.PageHead.empty()) write(sources_.data.PageHead);
        const auto& table = sources_.data.ZdTable;
        const auto record = std::find_if(table.begin(), table.end(),
                                         [&](const dictionary::ZdRecord& r) { return r.zdChar == character_; });
        if (record != table.end() && character_ != 0)
            dictionaryPath(*record, static_cast<size_t>(record - table.begin()));
        else
            codeBookPath();
        picture();
        write(ClosingLine);
    }

private:
    void write(std::u16string_view line) { calls_.write(line); }

    void dictionaryPath(const dictionary::ZdRecord& record, size_t slot)
    {
        write(characterLine(unitString(character_), record.strokeCount));
        const char16_t radical = record.radical == RadicalFuEar ? u'阝' : record.radical;
        const auto& names = sources_.zdStructureNames;
        const std::u16string_view structure =
            record.structureKind < names.size() ? std::u16string_view(names[record.structureKind]) : std::u16string_view();
        write(radicalLine(unitString(radical), structure));
        write(codeLine(query_.codeLine.view()));

        // With no image only the character lines are written; run still adds the picture and the
        // closing line.
        if (!sources_.data.YxImage) return;
        std::span<char16_t> image(*sources_.data.YxImage);
        size_t offset = record.entryOffset;
        // Entries follow one another: an entry at offset 100 with a 30-unit text puts the next one
        // at 149. The walk stops early at the first entry that does not fit in the image or that
        // belongs to another record.
        for (size_t j = 0; j < record.entryCount; ++j) {
            std::optional<Entry> entry = Entry::at(image, offset);
            if (!entry || entry->ownerIndex() != slot + 1) break;
            writeEntry(*entry, j);
            offset += entry->totalUnits();
        }
    }

    void writeEntry(Entry& entry, size_t j)
    {
        // Patched before the type is read, so a patched entry is written as words.
        patchSectionType(character_, j, entry);
        const uint16_t type = entry.sectionType();
        const auto& titles = sources_.sectionTitles;
        // A section of no known kind has no title and is left out.
        if (type < 1 || type > titles.size()) return;
        if (!headerSuppressed(character_, j)) write(sectionHeader(type, titles[type - 1]));
        // Patched before the emptiness test, so a patched pinyin is written even where the entry
        // had none; a pinyin line also needs a sound name after the pass.
        patchPinyin(character_, j, entry);
        if (!fieldText(entry.displayPinyinField()).empty()) {
            pinyinPass(entry.displayPinyinField(), entry.soundNameField());
            const std::u16string_view soundName = fieldText(entry.soundNameField());
            if (!soundName.empty())
                write(pinyinLine(fieldText(entry.displayPinyinField()), sources_.data.ExeDir, soundName));
        }
        if (type == WordsSection)
            writeWords(entry.text());
        else
            writeCleanedText(entry.text());
    }

    void writeWords(std::span<const char16_t> text)
    {
        // Each run of word units becomes one word of at most 124 units; the units past that limit
        // in a longer run are skipped along with it.
        for (size_t k = 0; k < text.size();) {
            if (!isWordUnit(text[k])) {
                ++k;
                continue;
            }
            const size_t start = k;
            while (k < text.size() && isWordUnit(text[k])) ++k;
            writeWord(text.subspan(start, std::min(k - start, MaxWordUnits)));
        }
    }

    void writeWord(std::span<const char16_t> run)
    {
        // The word, its terminator and three zero units: no pinyin offset lies behind it.
        std::array<char16_t, 128> word{};
        std::copy(run.begin(), run.end(), word.begin());
        // For 校, a word that starts with 教 is shown starting with 校; for 坊, a word that starts
        // with 节 is left out.
        if (character_ == u'校' && word[0] == u'教') word[0] = u'校';
        if (character_ == u'坊' && word[0] == u'节') return;

        if (calls_.prepareWordCodes) calls_.prepareWordCodes(word.data());
        // prepareWordCodes may cut the word, so its length is taken after the call and everything
        // past it is zeroed, leaving no units of the uncut word for PYCode to read.
        const size_t length = std::u16string_view(word.data()).size();
        std::fill(word.begin() + static_cast<std::ptrdiff_t>(length), word.end(), u'\0');

        std::vector<char> pinyin(PinyinBufBytes, 0);
        if (calls_.PYCode) calls_.PYCode(word.data(), pinyin.data());
        // The last byte is forced to NUL whatever PYCode wrote; without PYCode the pinyin line is
        // empty.
        pinyin.back() = 0;

        // Tests the code line as it stands after prepareWordCodes; a word with no codes is not
        // written.
        if (query_.codeLine.empty()) return;
        const std::u16string_view shown(word.data(), length);
        write(wordLine(sources_.wordLinkBase, shown, query_.codeLine.view()));
        // The word's pinyin is read in the ANSI code page, while the code-book path reads the
        // character's pinyin in GBK.
        write(platform::toUtf16(pinyin.data(), platform::CodePageAnsi));
    }

    void writeCleanedText(std::span<char16_t> text)
    {
        cleanText(text);
        write(std::u16string_view(text.data(), text.size()));
    }

    void codeBookPath()
    {
        const std::u16string_view structure = searchview::structureName(query_.structure);
        const char16_t characterText[2] = {character_, 0};
        std::array<char, CharacterPinyinBytes> pinyin{};
        if (calls_.PYCode) calls_.PYCode(characterText, pinyin.data());
        pinyin.back() = 0;

        write(shortCharacterLine(unitString(character_)));
        // Written only when PYCode gave a pinyin; here the character itself names the sound.
        if (pinyin[0])
            write(pinyinLine(platform::toUtf16(pinyin.data(), platform::CodePageGbk), sources_.data.ExeDir,
                             unitString(character_)));
        // NotSupplied becomes nullopt, which shows no number.
        const std::optional<int32_t> strokes =
            query_.strokes == dictionary::NotSupplied ? std::nullopt : std::optional<int32_t>(query_.strokes);
        write(shortStrokesLine(strokes, structure));
        write(codeLine(query_.codeLine.view()));
    }

    void picture()
    {
        const auto& list = sources_.data.TifList;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const dictionary::TifRecord& r) { return r.pictureChar == character_; });
        if (found != list.end()) write(pictureLine(sources_.data.ExeDir, unitString(found->pictureChar)));
    }

    const PageQuery& query_;
    const PageSources& sources_;
    const PageCalls& calls_;
    const char16_t character_;
};

}  // namespace

void buildPage(const PageQuery& query, const PageSources& sources, const PageCalls& calls)
{
    // An empty query writes no line at all, not even the head or the closing line.
    if (query.lastQuery.empty()) return;
    PageBuild(query, sources, calls).run();
}

}  // namespace resultpage
