#pragma once
// Writers of the code-book files that libKodrin reads: a small model of each file (records with
// their fields, words with their codes, readings...) and functions that return its exact bytes.
// The same functions build the sample data set and the tests' fixtures; a test that needs a
// broken file builds a sound one and changes the bytes it wants broken, or uses the few fields
// below that store a value other than the true one.
//
// Every number is little-endian. Characters are UTF-16 code units. Every writer is deterministic:
// the same model always gives the same bytes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvdata::codebook {

using Bytes = std::vector<uint8_t>;

// ---- Character slots and the shape of the two code books -------------------------------------

// Slots of the slot index: U+3400..U+9FFE and U+E000..U+F8FF; any other unit has NoHzIndex.
inline constexpr uint32_t SlotCount = 34048;
inline constexpr uint16_t NoHzIndex = 27632;
uint16_t hzSlot(char16_t unit);

// Both code books (vaxiZi.ntw, vaxiCi.ntw) as written here: a header of BookHeaderSize bytes
// (indexOffset at byte 12, indexSize at byte 32, areaSize at byte 36 in the character book), the
// slot index right behind it, then the record or bucket area.
inline constexpr uint32_t BookHeaderSize = 40;
inline constexpr uint32_t BookIndexOffsetField = 12;
inline constexpr uint32_t BookIndexSizeField = 32;
inline constexpr uint32_t BookAreaSizeField = 36;
inline constexpr uint32_t BookAreaStart = BookHeaderSize + SlotCount * 4;

// ---- Codes --------------------------------------------------------------------------------------

// A character code as the character book stores it, from its slot text: '0'..'9' a digit, ' ' or
// '?' no digit (0xF), corner 1 in the low nibble. A text with 'J' is a short code: its digits from
// the low nibble, 0xF between, the mark 0xE in the top nibble ("1J" gives 0xEFF1).
uint16_t bookCode(std::string_view slotText);
// An override code of zisrm.dat: corner 1 in the HIGH nibble, each text position in turn;
// '0'..'9' a digit, ' ' or '?' no digit, 'J' the mark ("12 4" gives 0x12F4).
uint16_t overrideCode(std::string_view slotText);

// ---- vaxiZi.ntw: the character code book --------------------------------------------------------

inline constexpr uint16_t ZiFlagAlternate = 0x8000;
inline constexpr uint16_t ZiFlagValidMask = 0x4000;
inline constexpr uint32_t ZiRecordHeaderSize = 16;
inline constexpr uint32_t ZiMatchIndexField = 12;

struct ZiRecord {
    char16_t hanzi = 0;
    uint8_t strokes = 0;
    uint8_t structure = 0;
    uint8_t pyInitial = 0;
    uint8_t pyFinal = 0;
    uint16_t flags = 0;  // ZiFlagValidMask is added when validMask is given
    std::vector<uint16_t> codes;  // as bookCode gives them
    std::optional<uint32_t> validMask;
    std::optional<uint16_t> storedLength;  // a `length` other than the true one (broken books)
};

// The true byte length of a record: 16 + 2 per code + 4 with a validity mask.
uint16_t ziRecordLength(const ZiRecord& record);

struct ZiBook {
    // In file order. A record with ZiFlagAlternate is directly followed by its alternate.
    std::vector<ZiRecord> records;
    // Stored slot-index entries (record-area offsets) that replace the natural ones. Naturally a
    // character's slot addresses its first record and every other slot the first record of the
    // book (a record of another character).
    std::map<uint16_t, uint32_t> slotEntries;
};

Bytes writeZiBook(const ZiBook& book);
// Offset of each record from the start of the record area (the first lies at 16).
std::vector<uint32_t> ziRecordOffsets(const ZiBook& book);

// ---- ziidx.dat and zisrm.dat: per-character override codes ------------------------------------

struct ZiOverride {
    char16_t hanzi = 0;
    std::vector<uint16_t> codes;  // as overrideCode gives them
};
struct ZiOverrideFiles {
    Bytes ziidx;
    Bytes zisrm;
};
// Sorted by character; each character once (later entries of a character add to its codes).
// The running ends are 16-bit: at most 65,535 override codes in all.
ZiOverrideFiles writeZiOverrides(const std::vector<ZiOverride>& overrides);

// ---- vaxiCi.ntw, ciidx.dat, cisrm.dat, vaxiCPY.mpy: words, their codes and their readings -----

// A word code as text: up to six characters, '0'..'9' a digit, ' ' no digit (0xF), 'J' the nibble
// 0xE (which a word code shows as a blank).
struct WordCode {
    std::u16string word;
    std::string code;
};
struct CiCodeFiles {
    Bytes ciidx;
    Bytes cisrm;
};
// Buckets by first unit, ascending; within a bucket the given order.
CiCodeFiles writeCiCodes(const std::vector<WordCode>& codes);

// One entry of the word book; words are bucketed by the slot of their first unit, in the given
// order within a bucket. Slots without words share one empty bucket.
struct CiEntry {
    std::u16string word;
    uint32_t pinyinOffset = 0;  // 0 = no special readings
};
Bytes writeCiBook(const std::vector<CiEntry>& entries);

// A word's own readings: bit i of readingMask marks position i; one {initial, final} pair per set
// bit, in ascending bit order.
struct PinyinPair {
    uint8_t initial = 0;
    uint8_t final = 0;
};
struct SpecialReading {
    uint32_t readingMask = 0;
    std::vector<PinyinPair> pairs;
};
struct CiPinyinBook {
    Bytes bytes;
    std::vector<uint32_t> offsets;  // of each reading, in the given order; never 0
};
CiPinyinBook writeCiPinyinBook(const std::vector<SpecialReading>& readings);

// The four word files at once, consistent with each other.
struct Word {
    std::u16string text;
    std::vector<std::string> codes;  // as WordCode::code
    std::optional<SpecialReading> reading;
};
struct WordBookFiles {
    Bytes ciBook;        // vaxiCi.ntw
    Bytes ciidx;         // ciidx.dat
    Bytes cisrm;         // cisrm.dat
    Bytes ciPinyinBook;  // vaxiCPY.mpy
};
WordBookFiles writeWordBook(const std::vector<Word>& words);

// ---- ncipy.txt, npy.txt, map.txt: pinyin tables --------------------------------------------------

// A word of at most 8 units with at most 8 syllable numbers (from 1, into npy.txt); what lies
// beyond either is cut off.
struct WordReading {
    std::u16string word;
    std::vector<uint16_t> syllables;
};
inline constexpr uint32_t WordReadingRecordSize = 36;
// Sorted by word in unsigned 16-bit unit order (a word before its extensions).
Bytes writeWordPinyinTable(const std::vector<WordReading>& readings);
// Syllable k (from 1) is element k - 1: GBK text of at most 7 bytes (longer text is cut).
Bytes writeSyllableTable(const std::vector<std::string>& gbkSyllables);
// The initials become lines 1 to 23 (missing ones empty), the toned finals lines 24 on; GBK
// text, each line ended by LF, written as given (lines longer than the library's slots too).
Bytes writePinyinMap(const std::vector<std::string>& gbkInitials, const std::vector<std::string>& gbkFinals);

// ---- init.dat --------------------------------------------------------------------------------------

Bytes writeEdition(uint32_t codePage);

// ---- ZDYGBK.TXT: a user dictionary -----------------------------------------------------------------

// code: the 6-byte code field (a shorter text is padded with blanks); word: its bytes as stored,
// narrowWord or wideWord.
struct ZdyLine {
    std::string code;
    std::string word;
};
// The lines, each ended by CR LF, the CR LF that ends the list, then trailer (never read).
Bytes writeUserDictionary(const std::vector<ZdyLine>& lines, std::string_view trailer = {});
// A word in narrow form: text in the given code page (the ANSI code page by default).
std::string narrowWord(std::u16string_view word, uint32_t codePage = 0);
// A word in wide form: UTF-16LE units.
std::string wideWord(std::u16string_view word);

// ---- Text ---------------------------------------------------------------------------------------------

// UTF-8 text in GBK (code page 936), for syllables, map lines and narrow words.
std::string gbk(std::string_view utf8);

// ---- A whole code book -------------------------------------------------------------------------------

struct CodeBook {
    std::optional<uint32_t> edition;  // init.dat; none: no init.dat
    Bytes simall{'S', 'I', 'M', 'A', 'L', 'L'};  // opaque, any non-empty content
    ZiBook characters;
    std::vector<ZiOverride> overrides;
    std::vector<Word> words;
    std::vector<WordReading> wordReadings;
    std::vector<std::string> syllables;  // GBK
    std::vector<std::string> initials;   // GBK
    std::vector<std::string> finals;     // GBK
};
// Every file of the working directory by its name: init.dat (when an edition is given),
// simall.dat, vaxiZi.ntw, ziidx.dat, zisrm.dat, ciidx.dat, cisrm.dat, vaxiCi.ntw, vaxiCPY.mpy,
// ncipy.txt, npy.txt, map.txt. The user dictionaries lie elsewhere (writeUserDictionary).
std::map<std::string, Bytes> writeCodeBook(const CodeBook& book);

}  // namespace zuvdata::codebook
