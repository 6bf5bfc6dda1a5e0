/*
 * Builds a synthetic code book and a user dictionary from a fixed-seed random engine, so every run
 * yields the same data, and writes them out as an installation in a fresh temporary folder.
 * Generator supplies the random draws, characterRecord turns draws into one character's record,
 * and generateCodeBook assembles tables, characters, overrides, words, readings and user lines in
 * a fixed order. Because every later value depends on the order of draws, reordering any call
 * changes all output after it. installGeneratedCodeBook writes the files and then repoints the
 * process's environment variables and working directory at them.
 */
#include "generated_code_book.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>

#include <platform/registry.h>

namespace kodrinbench {

namespace {

constexpr uint8_t Structures[] = {0x11, 0x21, 0x24, 0x31, 0x34, 0x41, 0x43, 0x44, 0x45, 0x47, 0x48, 0x49};
// There are 23 initials, and pyInitial is drawn as 1..23 to index into them.
constexpr const char* Initials[] = {"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j",
                                    "q", "x", "zh", "ch", "sh", "r", "z", "c", "s", "y", "w"};
// There are 35 finals; times five tones this gives the 175 book finals that pyFinal is drawn from,
// as 1..175.
constexpr const char* Finals[] = {"a",   "o",   "e",   "i",   "u",   "v",    "ai",  "ei",  "ao",
                                  "ou",  "an",  "en",  "ang", "eng", "ong",  "ia",  "ie",  "iao",
                                  "iu",  "ian", "in",  "iang", "ing", "iong", "ua",  "uo",  "uai",
                                  "ui",  "uan", "un",  "uang", "ve",  "van", "vn",  "er"};
// Word readings draw syllable numbers from 1..400, matching this count.
constexpr int SyllableCount = 400;
constexpr int WordCount = 100000;
constexpr int UserWords = 50;

class Generator {
public:
    // Takes the engine's output modulo n, so n must be at least 1.
    int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    char digit() { return static_cast<char>('0' + below(10)); }

    std::string fullCode()
    {
        std::string code;
        // Four positions, each a digit, or a space 5% of the time, e.g. "3 71".
        for (int c = 0; c < 4; ++c) code += chance(5) ? ' ' : digit();
        return code;
    }
    std::string shortCode()
    {
        std::string code;
        // One to three digits followed by 'J', e.g. "47J".
        for (int c = 0, n = 1 + below(3); c < n; ++c) code += digit();
        return code + 'J';
    }
    std::string wordCode()
    {
        std::string code;
        for (int c = 0, n = 3 + below(4); c < n; ++c) code += digit();
        return code;
    }
    // Draws from the range FirstCharacter up to, but not including, FirstCharacter +
    // CharacterCount.
    char16_t character() { return static_cast<char16_t>(FirstCharacter + below(CharacterCount)); }

private:
    std::mt19937 engine_{20240601u};
};

cb::ZiRecord characterRecord(Generator& g, char16_t hz)
{
    cb::ZiRecord r{.hanzi = hz,
                   .strokes = static_cast<uint8_t>(1 + g.below(30)),
                   .structure = Structures[g.below(std::size(Structures))],
                   .pyInitial = static_cast<uint8_t>(1 + g.below(23)),
                   .pyFinal = static_cast<uint8_t>(1 + g.below(175)),
                   .flags = static_cast<uint16_t>(g.chance(90) ? 0x0001 : 0x0004)};
    // Every record gets one full code. About 30% also get a short code, and about 10% get a second
    // full code.
    r.codes.push_back(cb::bookCode(g.fullCode()));
    if (g.chance(30)) r.codes.push_back(cb::bookCode(g.shortCode()));
    if (g.chance(10)) r.codes.push_back(cb::bookCode(g.fullCode()));
    // Bit 0 is always set, so a drawn mask is never zero.
    if (g.chance(10)) r.validMask = static_cast<uint32_t>(g.below(1 << 16)) | 0x1;
    return r;
}

std::u16string randomWord(Generator& g, char16_t first, int length)
{
    // The length counts the first character, so a length of 1 or less returns just that character.
    std::u16string word(1, first);
    while (static_cast<int>(word.size()) < length) word += g.character();
    return word;
}

}  // namespace

GeneratedCodeBook generateCodeBook()
{
    Generator g;
    GeneratedCodeBook out;
    cb::CodeBook& book = out.book;
    book.edition = 936;
    for (const char* i : Initials) book.initials.push_back(i);
    for (int tone = 1; tone <= 5; ++tone)
        for (const char* f : Finals) book.finals.push_back(std::string(f) + std::to_string(tone));
    for (int k = 0; k < SyllableCount; ++k)
        book.syllables.push_back(std::string(Initials[k % 23]) + Finals[k % 35] + std::to_string(1 + k % 5));

    for (int i = 0; i < CharacterCount; ++i) {
        const char16_t hz = static_cast<char16_t>(FirstCharacter + i);
        cb::ZiRecord first = characterRecord(g, hz);
        // About 3% of characters get a flagged pair of records: the first is marked as the
        // alternate, the second carries 0x0080, and they are pushed in that order.
        if (g.chance(3)) {
            cb::ZiRecord alternate = characterRecord(g, hz);
            first.flags |= cb::ZiFlagAlternate | (g.chance(50) ? 0x0040 : 0);
            alternate.flags |= 0x0080;
            book.characters.records.push_back(first);
            book.characters.records.push_back(alternate);
        } else {
            book.characters.records.push_back(first);
        }
        if (g.chance(2)) book.overrides.push_back({hz, {cb::overrideCode(g.fullCode())}});
    }

    // Any generated word equal to these four characters is skipped, so the book never holds it.
    // The draws made for that word still advance the engine.
    out.spelledText = {0x4E01, 0x4E03, 0x4E05, 0x4E07};
    for (int w = 0; w < WordCount; ++w) {
        const bool busy = w < BusyBucketWords;
        cb::Word word{randomWord(g, busy ? BusyCharacter : g.character(), 2 + g.below(3)), {g.wordCode()}, {}};
        // The middle word of the busy bucket is redrawn as a three-character word and remembered
        // as busyWord.
        if (busy && w == BusyBucketWords / 2) word.text = randomWord(g, BusyCharacter, 3), out.busyWord = word.text;
        if (word.text == out.spelledText) continue;
        if (g.chance(40)) word.codes.push_back(g.wordCode());
        if (g.chance(10)) word.reading = cb::SpecialReading{0x2, {{static_cast<uint8_t>(1 + g.below(23)), 1}}};
        cb::WordReading reading{word.text, {}};
        // Each character of the word gets one syllable number, so reading and word lengths match.
        for (size_t c = 0; c < word.text.size(); ++c) reading.syllables.push_back(static_cast<uint16_t>(1 + g.below(400)));
        book.wordReadings.push_back(std::move(reading));
        book.words.push_back(std::move(word));
    }
    // Readings and words are pushed in step, so index WordCount / 3 = 33333 is a word present in
    // the book.
    out.tableWord = book.wordReadings[WordCount / 3].word;

    std::vector<cb::ZdyLine> lines;
    for (int w = 0; w < UserWords; ++w)
        lines.push_back({g.wordCode(), cb::narrowWord(randomWord(g, g.character(), 2), 936)});
    out.userDictionary = cb::writeUserDictionary(lines);
    return out;
}

std::string installGeneratedCodeBook(const GeneratedCodeBook& generated)
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kodrin-bench-XXXXXX";
    // mkdtemp fills in the XXXXXX suffix in place, and a failure throws.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    const std::filesystem::path dir = pattern;
    auto write = [](const std::filesystem::path& path, const cb::Bytes& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    };
    for (const auto& [name, bytes] : cb::writeCodeBook(generated.book)) write(dir / name, bytes);
    write(dir / "drive_c/vaxi/ZUV2009_CHS/ZDYGBK.TXT", generated.userDictionary);

    platform::RegistryData registry;
    registry.setValue(platform::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                      platform::RegistryValue::string("C:\\Program Files"));
    const std::string text = registry.serialize();
    write(dir / "registry.reg", cb::Bytes(text.begin(), text.end()));

    // The variables are overwritten and the working directory changed, so code run afterwards
    // reads this installation. The pid in the namespace keeps separate processes apart.
    setenv("ZUV_REGISTRY", (dir / "registry.reg").c_str(), 1);
    setenv("ZUV_DRIVE_C", (dir / "drive_c").c_str(), 1);
    setenv("ZUV_NAMESPACE", ("kodrin-bench-" + std::to_string(getpid())).c_str(), 1);
    std::filesystem::current_path(dir);
    return dir.string();
}

}  // namespace kodrinbench
