// Writes the fuzz targets' seed corpora with the data writers: fuzz_seeds DIR makes DIR/<target>/
// with a few small inputs each, in the layouts that the targets' comments give.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include <platform/codepage.h>
#include <platform/registry.h>

#include "dictionary/dictionary_writers.h"
#include "kodrin_harness.h"
#include "sound/mp3_writer.h"
#include "sound/sound_files_writer.h"
#include "sound/wave_writer.h"
#include "wordwindow/frequency_writer.h"

namespace {

namespace cb = zuvdata::codebook;
namespace zd = zuvdata::dictionary;
namespace zs = zuvdata::sound;
using fuzz::Bytes;

// The root folder from the command line; main sets it before any seed function runs, and seed
// builds every path from it.
std::filesystem::path Out;

// Creates DIR/target when it is missing and writes the bytes as one file, replacing any earlier
// file of that name.
void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(Out / target);
    std::ofstream(Out / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// putUnits writes two bytes per unit, low byte first, and adds no terminator.
Bytes units(std::u16string_view text)
{
    Bytes out;
    fuzz::putUnits(out, text);
    return out;
}

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Lays out the zi_book query: lookup flags (2 bytes), tradion byte, four digit bytes, digit mask
// (2), strokes, structure index, query flags (2), then the text; from the digits on this is the
// order CornerQuery::read takes.
Bytes cornerQuery(uint16_t lookupFlags, uint8_t tradion, std::string_view digits, uint16_t digitMask, uint8_t strokes,
                  uint8_t structureIndex, uint16_t queryFlags, std::u16string_view text)
{
    Bytes q;
    fuzz::putU16(q, lookupFlags);
    q.push_back(tradion);
    // Digits shorter than four are padded with zero bytes and longer ones are cut to four, so the
    // fields before the text always take 13 bytes; e.g. "2" gives '2', 0, 0, 0.
    for (size_t i = 0; i < 4; ++i) q.push_back(i < digits.size() ? static_cast<uint8_t>(digits[i]) : 0);
    fuzz::putU16(q, digitMask);
    q.push_back(strokes);
    q.push_back(structureIndex);
    fuzz::putU16(q, queryFlags);
    fuzz::putUnits(q, text);
    return q;
}

// The head bytes go in front of the text as they stand; the user-dictionary seeds use them as the
// mode byte and then the flags, low byte first, as lookUpInUserDictionary reads them.
Bytes prefixed(std::initializer_list<uint8_t> head, std::u16string_view text)
{
    Bytes q(head);
    fuzz::putUnits(q, text);
    return q;
}

void codeBookSeeds()
{
    // The same book the targets install at start, so each table part seeded here is a valid
    // replacement for the matching installed table.
    const cb::CodeBook book = fuzz::sampleCodeBook();
    std::map<std::string, cb::Bytes> f = cb::writeCodeBook(book);
    using fuzz::joinParts;
    const std::u16string chars(fuzz::SampleCharacters);

    // Both seeds use the same book file and differ in every query field.
    seed("zi_book", "simplified", joinParts({cornerQuery(0x0801, 1, "5000", 0xFFFF, 255, 0, 0x0801, chars), f["vaxiZi.ntw"]}));
    seed("zi_book", "traditional-near", joinParts({cornerQuery(0x0004, 0, "2", 0x000F, 5, 2, 0x3004 | 0x0002, chars), f["vaxiZi.ntw"]}));

    // This query is only the two flag bytes followed by the text, and the index and srm files
    // follow as the next two parts.
    Bytes flags;
    fuzz::putU16(flags, 0x0801);
    Bytes query = flags;
    fuzz::putUnits(query, chars);
    seed("zi_overrides", "sample", joinParts({query, f["ziidx.dat"], f["zisrm.dat"]}));

    // One head byte in front of the text: 1 for the seed named narrow, 0 for the one named iso.
    seed("ci_book", "narrow", joinParts({prefixed({1}, u"中国人行为"), f["vaxiCi.ntw"]}));
    seed("ci_book", "iso", joinParts({prefixed({0}, u"丁丁长长"), f["vaxiCi.ntw"]}));

    seed("ci_codes", "zhongguoren", joinParts({units(u"中国人"), f["ciidx.dat"], f["cisrm.dat"]}));
    seed("ci_codes", "xingwei", joinParts({units(u"行为"), f["ciidx.dat"], f["cisrm.dat"]}));

    // Readings are gathered in book order, so offsets[0] belongs to 中国人's reading and offsets[1]
    // to 丁丁's; at() throws if fewer than two are present.
    std::vector<cb::SpecialReading> readings;
    for (const cb::Word& w : book.words)
        if (w.reading) readings.push_back(*w.reading);
    const std::vector<uint32_t> offsets = cb::writeCiPinyinBook(readings).offsets;
    // Each query is a 32-bit little-endian offset followed by the text; in 丁x丁 the mask 0x6 marks
    // positions 1 and 2, so the first pair lands on the x.
    Bytes second;
    fuzz::putU32(second, offsets.at(0));
    fuzz::putUnits(second, u"中国人");
    Bytes around;
    fuzz::putU32(around, offsets.at(1));
    fuzz::putUnits(around, u"丁x丁");
    seed("ci_pinyin_book", "second-only", joinParts({second, f["vaxiCPY.mpy"]}));
    seed("ci_pinyin_book", "around-non-character", joinParts({around, f["vaxiCPY.mpy"]}));

    seed("pinyin_map", "sample", joinParts({units(chars), f["map.txt"]}));
    seed("word_pinyin", "zhongguo", joinParts({units(u"中国"), f["ncipy.txt"], f["npy.txt"]}));
    seed("word_pinyin", "xingwei", joinParts({units(u"行为人"), f["ncipy.txt"], f["npy.txt"]}));

    // Three narrow entries encoded with code page 936 and followed by a trailer, plus a wide list;
    // both lists are used by the file target and the section target.
    const Bytes narrowList = cb::writeUserDictionary(
        {{"4071", cb::narrowWord(u"电子字典", 936)}, {"6071J", cb::narrowWord(u"电子", 936)}, {"1234", cb::narrowWord(u"中", 936)}},
        "trailer");
    const Bytes wideList = cb::writeUserDictionary({{"4071", cb::wideWord(u"电子字典")}, {"5000", cb::wideWord(u"中")}});
    // Each head is a mode byte and then flags 0x0801; mode bit 0 sets Tradion and bit 1 sets
    // EngMode, so mode 3 sets both.
    const Bytes narrowQuery = prefixed({1, 0x01, 0x08}, u"电子字典查字");
    const Bytes wideQuery = prefixed({0, 0x01, 0x08}, u"电子字典");
    const Bytes englishQuery = prefixed({3, 0x01, 0x08}, u"电子字典");
    seed("user_dictionary_file", "narrow", joinParts({narrowQuery, narrowList}));
    seed("user_dictionary_file", "wide", joinParts({wideQuery, wideList}));
    seed("user_dictionary_file", "english", joinParts({englishQuery, wideList}));
    // A narrow word padded with NULs, which once matched past the end of a shorter text.
    const Bytes paddedList = cb::writeUserDictionary({{"4071", cb::narrowWord(u"电子", 936) + std::string(6, '\0')}});
    const Bytes paddedQuery = prefixed({1, 0x01, 0x08}, u"电子");
    seed("user_dictionary_file", "nul-padded-word", joinParts({paddedQuery, paddedList}));
    seed("user_dictionary_section", "nul-padded-word", joinParts({paddedQuery, paddedList}));
    // The section form of the narrow list has 64 zero bytes appended behind the list.
    Bytes narrowSection = narrowList;
    narrowSection.resize(narrowSection.size() + 64, 0);
    seed("user_dictionary_section", "narrow", joinParts({narrowQuery, narrowSection}));
    seed("user_dictionary_section", "wide", joinParts({wideQuery, wideList}));
    seed("user_dictionary_section", "english", joinParts({englishQuery, wideList}));
}

void soundSeeds()
{
    // A sawtooth of 64 samples that starts at -8000 and rises by 1000, wrapping every 16; e.g. i =
    // 15 gives 15 × 1000 − 8000 = 7000.
    std::vector<int16_t> samples(64);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 16) * 1000 - 8000);
    const Bytes pcm16 = zs::sampleBytes(samples);
    seed("wave_image", "mono16", zs::waveImage({1, 22050, 16}, pcm16));
    // The stereo 8-bit seed reuses the first 32 bytes of the 16-bit data as its raw samples.
    seed("wave_image", "stereo8", zs::waveImage({2, 8000, 8}, Bytes(pcm16.begin(), pcm16.begin() + 32)));

    // 2 × 1152 samples running from -15000 to 14400 in steps of 600, repeating every 50.
    std::vector<int16_t> tone(1152 * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 50) * 600 - 15000);
    seed("mp3", "tone", zs::mp3Image(22050, tone));

    // The character table names only 中 and 的, so the character seed finds 的 through its name de,
    // while the syllable seed queries guo2 in the index directly.
    const std::vector<zs::SoundIndexRecord> index = {{"zhong1", 100}, {"guo2", 250}, {"de", 300}};
    const std::vector<zs::CharSoundName> names = {{cb::gbk("中"), "zhong1"}, {cb::gbk("的"), "de"}};
    const Bytes idx = zs::soundIndex(index);
    const Bytes table = zs::charPinyinTable(names);
    seed("sound_index", "syllable", fuzz::joinParts({bytesOf("guo2"), idx, table}));
    seed("sound_index", "character", fuzz::joinParts({bytesOf(cb::gbk("的")), idx, table}));
}

void registrySeeds()
{
    using platform::Hive;
    // A few values under three hives plus one empty key; the install location holds a space and
    // embedded quotes, and one value has an empty name.
    platform::RegistryData store;
    store.setValue(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                   platform::RegistryValue::string("C:\\Program Files"));
    store.setValue(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zuvdex",
                   "InstallLocation", platform::RegistryValue::string("Z:\\opt\\zuvdex \"stage\""));
    store.setValue(Hive::ClassesRoot, "Pronounce.Play.1\\CLSID", "",
                   platform::RegistryValue::string("{6E1F1D32-7C1B-4D2B-9E43-0A7D2C3B1F10}"));
    store.setValue(Hive::ClassesRoot, "CLSID\\{6E1F1D32-7C1B-4D2B-9E43-0A7D2C3B1F10}", "Flags",
                   platform::RegistryValue::number(0x20));
    store.createKey(Hive::CurrentUser, "Software\\Zuvdex\\Empty");
    seed("registry", "stage", bytesOf(store.serialize()));
    // A store near the 64 KB that the target reads, so that costs growing with the size show.
    for (int i = 0; store.serialize().size() < 60000; ++i) {
        const std::string key = "SOFTWARE\\Classes\\Zuvdex.Entry" + std::to_string(i % 40) + "\\Shell\\" + std::to_string(i);
        store.setValue(Hive::LocalMachine, key, "Name" + std::to_string(i), platform::RegistryValue::string("value \\ \"" + std::to_string(i)));
        store.setValue(Hive::LocalMachine, key, "", platform::RegistryValue::number(static_cast<uint32_t>(i)));
    }
    seed("registry", "large", bytesOf(store.serialize()));
}

void wordWindowSeeds()
{
    namespace ww = zuvdata::wordwindow;
    // 中 + 1 is the code unit just after 中; the text repeats 中国人民, so 人 and 民 have no entries in
    // the table.
    const Bytes table = ww::writeFrequencyTable({{u'中', {5000, 20}}, {u'国', {4000, 30}}, {u'中' + 1, {1, 3000}}});
    seed("frequency_table", "gbk-text", fuzz::joinParts({units(u"中国人民中国人民"), table}));
}

void codePageSeeds()
{
    // The first byte picks the page (1 for the gbk seed, 2 for big5, 4 for utf8), and the encoded
    // text follows it.
    auto withPage = [](uint8_t choice, const std::string& text) {
        Bytes out{choice};
        out.insert(out.end(), text.begin(), text.end());
        return out;
    };
    seed("codepage", "gbk", withPage(1, cb::gbk("汉字输入 pinyin")));
    seed("codepage", "big5", withPage(2, platform::fromUtf16(u"漢字輸入", platform::CodePageBig5)));
    seed("codepage", "utf8", withPage(4, "caf\xC3\xA9 \xE4\xB8\xAD"));
}

void dictionarySeeds()
{
    zd::ZdCharacter zhong{u'中', 4, u'丨', zd::StructureSingle, {}};
    zhong.entries = {
        {zd::SectionExplanation, u"zhōnɡ", "zhong1", u"middle; centre", {}},
        {zd::SectionWords, u"", "", u"中国，中国人，行为。", {}},
        {zd::SectionOther, u"", "", u"繁体：中", {}},
    };
    zd::ZdCharacter xing{u'行', 6, u'彳', zd::StructureLeftRight, {}};
    xing.entries = {{zd::SectionExplanation, u"xínɡ", "xing2", u"\uE594walk", {}}};
    const zd::DictionaryFiles files = zd::writeDictionary({zhong, xing});
    const Bytes list = zd::writeCharacterList({{"5000", cb::gbk("中")}, {"2112", cb::gbk("行")}, {"6011", cb::gbk("国")}});
    const Bytes head = zd::writePageHead(u"<html><body>\n");
    const Bytes pictures = zd::writePictureIndex({u'中'});
    // Each query is a choice byte, then bytes that depend on the choice ('5' for choice 1, 0xD0
    // 0xD0 for choice 2), then the text units.
    Bytes query{1, '5'};
    fuzz::putUnits(query, u"中");
    seed("dictionary_files", "zhong", fuzz::joinParts({query, list, head, files.zd, files.yx, pictures}));
    Bytes other{2, 0xD0, 0xD0};
    fuzz::putUnits(other, u"国行");
    seed("dictionary_files", "guo-xing", fuzz::joinParts({other, list, head, files.zd, files.yx, pictures}));
}

// The page's messages are read by FuzzedDataProvider: operation numbers and lengths from the
// input's end, texts from its front. Zeros create the Play class; the other seed names a method.
void pageSeeds()
{
    seed("page_objects", "create", Bytes(32, 0));
    Bytes call(48, 0);
    // FuzzedDataProvider takes its numbers from the end, so the last 16 bytes cycle through 0 to 4
    // counting back from the end: the final byte is 0, the one before it 1.
    for (size_t i = 0; i < 16; ++i) call[call.size() - 1 - i] = static_cast<uint8_t>(i % 5);
    seed("page_objects", "create-call", call);
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong argument count ends the program with 2 before Out is set or any file is written.
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds DIR\n";
        return 2;
    }
    Out = argv[1];
    codeBookSeeds();
    soundSeeds();
    registrySeeds();
    wordWindowSeeds();
    codePageSeeds();
    dictionarySeeds();
    pageSeeds();
    return 0;
}
