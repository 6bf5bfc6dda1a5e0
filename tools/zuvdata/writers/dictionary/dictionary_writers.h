#pragma once
// Writers of the dictionary application's own files (jtzi0.txt, zd.dat, yx.dat, tif.idx with its
// pictures, htmlhead.txt, sound.gif, english.dat, engHZ.idx, engCI.idx): a small model of each
// file and functions that return its exact bytes. They build the sample data set and the tests' fixtures alike; a fixture that needs a
// broken file uses the few "stored" fields, which store a value other than the true one.
//
// Numbers are little-endian, characters UTF-16 code units. Every writer is deterministic.
// A value that its field cannot hold (a pinyin of seven units, a code of five digits...) is
// refused with std::invalid_argument rather than cut.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvdata::dictionary {

using Bytes = std::vector<uint8_t>;

// ---- jtzi0.txt: the character list ----------------------------------------------------------------

inline constexpr size_t ListRecordSize = 8;
struct ListRecord {
    std::string code;       // ASCII, at most 4 bytes
    std::string character;  // the character's bytes in GBK, at most 2
};
Bytes writeCharacterList(const std::vector<ListRecord>& records);

// ---- zd.dat and yx.dat: the dictionary records and their entries ---------------------------------

inline constexpr size_t MaxZdRecords = 4653;
inline constexpr size_t ZdRecordSize = 12;
inline constexpr size_t YxEntryFixedUnits = 19;  // a text of L units makes an entry of 19 + L units

enum SectionType : uint16_t {
    SectionExplanation = 1,  // 解释
    SectionWords = 2,        // 词语: a list of words
    SectionNote = 3,         // 注意
    SectionKnowledge = 4,    // 知识窗
    SectionRiddle = 5,       // 字谜
    SectionDistinction = 6,  // 辨析
    SectionOther = 7,        // 其他
};

// Index into the page's structure names.
enum StructureKind : uint16_t {
    StructureUnknown = 0,     // 未知
    StructureLeftRight = 1,   // 左右
    StructureTopBottom = 2,   // 上下
    StructureLeftMiddleRight = 3,  // 左中右
    StructureTopMiddleBottom = 4,  // 上中下
    StructureHalfEnclosed = 5,     // 半包围
    StructureSingle = 6,           // 独体
    StructureFrame = 7,            // 框架
    StructureEnclosed = 8,         // 全包围
};

// The radical value that stands for 阝.
inline constexpr char16_t RadicalFuEar = 0x0029;

struct YxEntry {
    uint16_t sectionType = SectionExplanation;
    std::u16string displayPinyin;  // at most 6 units; empty: no pinyin line
    std::string soundName;         // ASCII, at most 7 bytes; empty: no sound
    std::u16string text;
    std::optional<uint16_t> storedOwnerIndex;  // an owner other than the record's slot + 1
};

struct ZdCharacter {
    char16_t character = 0;
    uint8_t strokeCount = 0;
    char16_t radical = 0;
    uint16_t structureKind = StructureUnknown;
    std::vector<YxEntry> entries;  // at most 255
    std::optional<uint8_t> storedEntryCount;  // an entryCount other than the true one
};

struct DictionaryFiles {
    Bytes zd;  // zd.dat
    Bytes yx;  // yx.dat
};
// One zd.dat record per character in the given order; each character's entries follow each other
// in yx.dat in the same order, each owned by its record's slot plus 1.
DictionaryFiles writeDictionary(const std::vector<ZdCharacter>& characters);

// ---- tif.idx: the characters that have a picture --------------------------------------------------

inline constexpr size_t TifRecordSize = 6;
Bytes writePictureIndex(const std::vector<char16_t>& characters);
// The picture's file name inside the "tif" folder: the character (UTF-8) and ".gif".
std::string pictureFileName(char16_t character);

// ---- htmlhead.txt: the head of every result page -------------------------------------------------

// The byte-order mark FF FE and the text as UTF-16LE, without a terminator.
Bytes writePageHead(std::u16string_view head);
// The sample head: it opens the document and its body, defines the page's style classes and the
// script function play(s), which plays a syllable or a character through the automation object
// "Pronounce.Play".
std::u16string samplePageHead();

// ---- GIF pictures --------------------------------------------------------------------------------

struct IndexedImage {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<std::array<uint8_t, 3>> palette;  // 2 to 256 colours (RGB)
    std::vector<uint8_t> pixels;  // width × height palette indexes, row by row
    std::optional<uint8_t> transparent;  // a palette index drawn as transparent
};
Bytes writeGif(const IndexedImage& image);

// A character picture from its ink coverage (0 = paper, 255 = full ink, row by row): black on
// white in 16 grey levels.
Bytes writeCharacterPicture(uint16_t width, uint16_t height, const std::vector<uint8_t>& coverage);
// "sound.gif": a 16 × 16 loudspeaker on a transparent background.
Bytes writeSoundIcon();

// ---- english.dat, engHZ.idx, engCI.idx: the English definitions ----------------------------------
// english.dat: UTF-16LE text behind the mark FF FE, each headword and each definition ended by
// U+0000. engHZ.idx: 8-byte records {uint16 character, uint16 0, uint32 byte offset of its
// definition}, sorted by character. engCI.idx: 8-byte records {uint32 byte offset of the word,
// uint32 byte offset of its definition}, sorted by word (unsigned 16-bit unit order).

struct EnglishEntry {
    std::u16string headword;  // one unit for a character
    std::u16string definition;
};
struct EnglishFiles {
    Bytes data;            // english.dat
    Bytes characterIndex;  // engHZ.idx
    Bytes wordIndex;       // engCI.idx
};
EnglishFiles writeEnglish(const std::vector<EnglishEntry>& characters, const std::vector<EnglishEntry>& words);

}  // namespace zuvdata::dictionary
