#pragma once
// Driving the code-book library's readers in-process: a small sample code book from the data
// writers installed as the tables that loading would fill, a way to replace one table by the
// fuzzer's bytes, and the library's calls made with caller buffers exactly as large as callers
// must provide, so that any write or read past them is caught.
#include <cstdint>
#include <optional>
#include <string_view>

#include "codebook/codebook_writers.h"
#include "fuzz_input.h"

namespace fuzz {

namespace cb = zuvdata::codebook;

// Characters, words, readings and pinyin spellings enough to reach every reader's paths; the
// seeds are made from it.
cb::CodeBook sampleCodeBook();
// Characters and words of the sample book, for seed queries.
inline constexpr std::u16string_view SampleCharacters = u"中国人行为丁长";
inline constexpr std::u16string_view SampleWords[] = {u"中国", u"中国人", u"行为", u"丁丁", u"人人", u"长长"};

// Installs every table of the sample book (as the loader would leave it, without user
// dictionaries) and quiets the library's message boxes. Called once per process.
void installSampleCodeBook();

// Replace one table by a part of the input (kept alive until the next call of the same kind).
// The code books answer false when their layout does not fit, as loading refuses them.
bool installZiBook(const Bytes& bytes);
bool installCiBook(const Bytes& bytes);
void installCiPinyinBook(const Bytes& bytes);
void installPinyinMap(const Bytes& bytes);
void installCiSrm(const Bytes& bytes);

// FindSrmFromHz with a list of MaxCodeSlots slots.
void lookUpCharacter(char16_t unit, uint16_t queryFlags);
// FindSrmFromCi on a text of at most 253 units in a buffer that holds it, its terminator and the
// pinyin offset planted behind it (as the word window's buffer does); then PYCode on the text as
// the lookup left it.
void lookUpWord(std::u16string_view text);
// PYCode on the text followed by its terminator and offset, into a buffer of exactly the bound
// that callers must give: 16 bytes per unit or 64 for a table word, and the terminator.
void spellPinyin(std::u16string_view text, uint32_t offsetBehind = 0);
// FindHz's arguments, read from a query part.
struct CornerQuery {
    uint8_t digits[4] = {};
    uint16_t digitMask = 0;
    uint8_t strokes = 0;
    uint8_t structureIndex = 0;
    uint16_t queryFlags = 0;
    static CornerQuery read(Params& params);
};
// FindHz with four digit bytes; the sink reads the whole list.
void cornerSearch(const CornerQuery& query);

// The user-dictionary lookups over the list that a section holds: the character lookup of each
// of the text's first units and the word lookup of the text. Query: the mode (byte: Tradion bit
// 0, which picks the main or the ISO dictionary; English edition bit 1, which with Tradion 1
// picks wide words over narrow ones), the query flags (u16), the text (UTF-16LE).
void lookUpInUserDictionary(Params& params, const Bytes& section);

}  // namespace fuzz
