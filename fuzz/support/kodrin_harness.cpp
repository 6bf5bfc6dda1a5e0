/*
 * Builds the sample code book, writes it into its file images and installs each image into
 * kodrin's globals; it then provides entry points that pass one fuzzed value to a kodrin lookup
 * through exact-size heap buffers. Each install function replaces only its own table, so a target
 * can swap in a fuzzed table over the sample. The replaced bytes are kept in this file's globals
 * until the next install. The lookups abort when a returned count or length does not fit the
 * buffer it was given.
 */
#include "kodrin_harness.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <kodrin.h>
#include <platform/file.h>
#include <platform/msgbox.h>

#include "loading.h"
#include "pinyin.h"
#include "tables.h"

namespace fuzz {

namespace {

// Initial and final numbers of the sample map.
enum Initial : uint8_t { G = 9, X = 14, Zh = 15, Ch = 16, R = 18, C = 20, W = 23 };
enum Final : uint8_t { Ong = 1, Uo = 2, Ing = 3, Ei2 = 4, En = 6, Ang = 7, A3 = 8 };

// The tables that replace the sample's, alive until replaced again.
Bytes CiBookBytes;
Bytes CiPinyinBookBytes;
Bytes PinyinMapBytes;

// The longest text passed to FindSrmFromCi; lookUpWord cuts longer texts to this length.
constexpr size_t MaxWordUnits = 253;

// Gives 16 bytes per unit with a floor of 64, plus one; e.g. 3 units give 65 and 10 units give
// 161.
size_t pinyinBound(size_t units) { return std::max<size_t>(16 * units, 64) + 1; }

}  // namespace

cb::CodeBook sampleCodeBook()
{
    cb::CodeBook book;
    book.edition = 936;
    // Initial numbers count from 1 in list order, so "g" is 9 and "zh" is 15, and the finals below
    // are numbered the same way, as the enums above use them.
    for (const char* initial : {"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "zh", "ch",
                                "sh", "r", "z", "c", "s", "y", "w"})
        book.initials.push_back(initial);
    for (const char* final : {"ōng", "uó", "íng", "éi", "ěi", "én", "áng", "ǎ"}) book.finals.push_back(cb::gbk(final));
    for (const char* syllable : {"zhōng", "guó", "xíng", "wěi", "rén"}) book.syllables.push_back(cb::gbk(syllable));

    auto add = [&](cb::ZiRecord record) { book.characters.records.push_back(std::move(record)); };
    add({.hanzi = u'中', .strokes = 4, .structure = 0x11, .pyInitial = Zh, .pyFinal = Ong,
         .flags = 0x0001, .codes = {cb::bookCode("2J"), cb::bookCode("5000")}, .validMask = 0b111001});
    add({.hanzi = u'国', .strokes = 8, .structure = 0x41, .pyInitial = G, .pyFinal = Uo, .flags = 0x0001,
         .codes = {cb::bookCode("6011")}});
    add({.hanzi = u'人', .strokes = 2, .structure = 0x11, .pyInitial = R, .pyFinal = En, .flags = 0x0005,
         .codes = {cb::bookCode("8000")}});
    // 行 has a simplified record and its traditional alternate behind it.
    add({.hanzi = u'行', .strokes = 6, .structure = 0x21, .pyInitial = X, .pyFinal = Ing,
         .flags = static_cast<uint16_t>(cb::ZiFlagAlternate | 0x0040 | 0x0080 | 0x0001),
         .codes = {cb::bookCode("2J"), cb::bookCode("2112")}, .validMask = 0b0110});
    add({.hanzi = u'行', .strokes = 6, .structure = 0x21, .pyInitial = X, .pyFinal = Ing, .flags = 0x0004,
         .codes = {cb::bookCode("2112")}});
    add({.hanzi = u'为', .strokes = 4, .structure = 0x11, .pyInitial = W, .pyFinal = Ei2, .flags = 0x0003,
         .codes = {cb::bookCode("3J"), cb::bookCode("3074")}, .validMask = 0xFFFFFFFF});
    // 丁's pyInitial and pyFinal are left unset, so it has no pinyin.
    add({.hanzi = u'丁', .strokes = 2, .structure = 0x11, .flags = 0x0001, .codes = {cb::bookCode("1200")}});
    add({.hanzi = u'长', .strokes = 4, .structure = 0x11, .pyInitial = Ch, .pyFinal = Ang, .flags = 0x0011,
         .codes = {cb::bookCode("7103"), cb::bookCode("71??")}});
    book.overrides = {{u'长', {cb::overrideCode("7103"), cb::overrideCode("71 J")}}};

    // secondOnly gives only position 1 the pair Ch+Ang; aroundNonCharacter marks positions 1 and 2
    // and gives them one pair each, in that order.
    const cb::SpecialReading secondOnly{0x2, {{Ch, Ang}}};
    const cb::SpecialReading aroundNonCharacter{0x6, {{G, A3}, {C, Ang}}};
    // The numbers are 1-based entries of book.syllables, e.g. {1, 2} is zhōng guó.
    book.wordReadings = {{u"中国", {1, 2}}, {u"行为", {3, 4}}, {u"人", {5}}};
    book.words = {{u"中国", {"506011"}, std::nullopt},
                  {u"中国人", {"506080", "2J6080"}, secondOnly},
                  {u"行为", {"211307"}, std::nullopt},
                  {u"丁丁", {"120120"}, aroundNonCharacter},
                  {u"长长", {}, std::nullopt}};
    return book;
}

void installSampleCodeBook()
{
    // Message boxes are answered with IDOK at once, so a reader that reports an error does not
    // block the run.
    platform::setMessageBoxPresenter([](const platform::MessageBoxRequest&) { return platform::IDOK; });
    // Static: the book is written once and the images stay alive for the whole process.
    static const std::map<std::string, cb::Bytes> files = cb::writeCodeBook(sampleCodeBook());
    // Tables that have an install function go through it, so they get the same layout check, copy
    // or file opening as a fuzzed replacement; the other tables are assigned directly.
    installZiBook(files.at("vaxiZi.ntw"));
    kodrin::ZiIdx = files.at("ziidx.dat");
    kodrin::ZiSrm = files.at("zisrm.dat");
    kodrin::CiIdx = files.at("ciidx.dat");
    installCiSrm(files.at("cisrm.dat"));
    installCiBook(files.at("vaxiCi.ntw"));
    installCiPinyinBook(files.at("vaxiCPY.mpy"));
    kodrin::WordPinyinTable = files.at("ncipy.txt");
    kodrin::SyllableTable = files.at("npy.txt");
    installPinyinMap(files.at("map.txt"));
    kodrin::EditionCodePage = 936;
}

bool installZiBook(const Bytes& bytes)
{
    kodrin::ZiBook = bytes;
    // On a layout that does not fit, the book and its layout are both emptied and false is
    // returned, so no lookup sees a half-accepted book.
    if (kodrin::layoutFits(kodrin::ZiBook, true, kodrin::ZiBookLayout)) return true;
    kodrin::ZiBook.clear();
    kodrin::ZiBookLayout = {};
    return false;
}

bool installCiBook(const Bytes& bytes)
{
    // The bytes are copied into this file's global first, and kodrin::CiBook is then set from that
    // copy, which lives until the next install.
    CiBookBytes = bytes;
    kodrin::CiBook = CiBookBytes;
    if (kodrin::layoutFits(kodrin::CiBook, false, kodrin::CiBookLayout)) return true;
    kodrin::CiBook = {};
    kodrin::CiBookLayout = {};
    return false;
}

void installCiPinyinBook(const Bytes& bytes)
{
    CiPinyinBookBytes = bytes;
    kodrin::CiPinyinBook = CiPinyinBookBytes;
}

void installPinyinMap(const Bytes& bytes)
{
    PinyinMapBytes = bytes;
    kodrin::PinyinMapText = PinyinMapBytes;
    // LoadPYMap parses the new text right away, so a spelling uses the map from the most recent
    // install.
    kodrin::LoadPYMap();
}

void installCiSrm(const Bytes& bytes)
{
    // The srm file is read through an open file, so its bytes go to the temporary file cisrm.dat,
    // which is rewritten on each install.
    kodrin::CiSrmFile = platform::File::openHost(writeTempFile("cisrm.dat", bytes), platform::FileAccess::Read);
}

void lookUpCharacter(char16_t unit, uint16_t queryFlags)
{
    // MaxCodeSlots slots on the heap, so a write past the last slot is caught.
    auto codes = std::make_unique<CodeSlot[]>(MaxCodeSlots);
    int32_t matchedLength = 0, codeCount = 0, strokes = 0, structure = 0;
    FindSrmFromHz(unit, codes.get(), &matchedLength, &codeCount, &strokes, &structure, queryFlags);
    if (codeCount < 0 || codeCount > MaxCodeSlots) std::abort();
}

void lookUpWord(std::u16string_view text)
{
    // The text is cut to MaxWordUnits, and the buffer gets three zeroed units behind it: the
    // terminator, plus two units that PYCode may read as an offset, as spellPinyin lays them out.
    // E.g. 253 units give a buffer of 256.
    text = text.substr(0, std::min(text.size(), MaxWordUnits));
    const size_t units = text.size() + 3;
    auto buffer = std::make_unique<char16_t[]>(units);
    std::copy(text.begin(), text.end(), buffer.get());
    auto codes = std::make_unique<CodeSlot[]>(MaxCodeSlots);
    int32_t matchedLength = 0, codeCount = 0;
    const uint8_t found = FindSrmFromCi(buffer.get(), codes.get(), &matchedLength, &codeCount);
    if (codeCount < 0 || codeCount > MaxCodeSlots || matchedLength < 0 ||
        static_cast<size_t>(matchedLength) > text.size())
        std::abort();
    if (!found) return;
    // The pinyin is spelled only after a match, into a buffer sized from matchedLength; e.g. a
    // match of 3 units gets 65 bytes.
    auto pinyin = std::make_unique<char[]>(pinyinBound(static_cast<size_t>(matchedLength)));
    PYCode(buffer.get(), pinyin.get());
}

void spellPinyin(std::u16string_view text, uint32_t offsetBehind)
{
    auto buffer = std::make_unique<char16_t[]>(text.size() + 3);
    std::copy(text.begin(), text.end(), buffer.get());
    // The unit at text.size() stays zero as the terminator, and the two units behind it hold
    // offsetBehind, low half first.
    buffer[text.size() + 1] = static_cast<char16_t>(offsetBehind);
    buffer[text.size() + 2] = static_cast<char16_t>(offsetBehind >> 16);
    // The text ends at its first NUL: the bound is for the units PYCode spells.
    const size_t length = std::u16string_view(buffer.get()).size();
    auto pinyin = std::make_unique<char[]>(pinyinBound(length));
    PYCode(buffer.get(), pinyin.get());
}

CornerQuery CornerQuery::read(Params& params)
{
    CornerQuery query;
    // Fields are read in order: four digit bytes, the mask, strokes, the structure index and the
    // query flags; each one is 0 past the part's end.
    for (uint8_t& digit : query.digits) digit = params.byte();
    query.digitMask = params.u16();
    query.strokes = params.byte();
    query.structureIndex = params.byte();
    query.queryFlags = params.u16();
    return query;
}

void cornerSearch(const CornerQuery& query)
{
    // Exactly four digit bytes on the heap, so a read of a fifth byte is caught.
    auto digits = std::make_unique<char[]>(4);
    std::copy(std::begin(query.digits), std::end(query.digits), digits.get());
    FindHz(digits.get(), query.digitMask, 0, query.strokes, query.structureIndex, query.queryFlags,
           [](const FindHzResult* list) -> uint8_t {
        // Every unit of the list is read, its end included.
        const size_t n = list[0];
        // list[0] holds the pair count n, and the unit at 2n + 1 must be 0; e.g. n = 2 means units
        // 1 to 4 are summed and unit 5 is checked. The sum makes the return value depend on every
        // unit that was read.
        if (list[2 * n + 1] != 0) std::abort();
        uint32_t sum = 0;
        for (size_t i = 1; i <= 2 * n; ++i) sum += list[i];
        return static_cast<uint8_t>(sum);
    });
}


void lookUpInUserDictionary(Params& params, const Bytes& section)
{
    // The query is a mode byte, the flags (u16) and then at most 255 units of text.
    const uint8_t mode = params.byte();
    const uint16_t flags = params.u16();
    const std::u16string text = params.units(255);
    // The section serves as both the main and the ISO dictionary, and both are marked as loaded.
    kodrin::ZdyMain = section;
    kodrin::ZdyIso = section;
    kodrin::ZdyMainOk = kodrin::ZdyIsoOk = 1;
    kodrin::Tradion = mode & 1;
    kodrin::EngMode = (mode >> 1) & 1;
    kodrin::EditionCodePage = kodrin::EngMode ? 0 : 936;
    // The first four units are each looked up as a character, and then the whole text is looked up
    // as a word.
    for (char16_t unit : text.substr(0, 4)) lookUpCharacter(unit, flags);
    lookUpWord(text);
    // Both dictionaries are emptied before returning, so no later input sees this section.
    kodrin::ZdyMain = kodrin::ZdyIso = {};
}

}  // namespace fuzz
