// The user-dictionary list: lines of six code bytes, the word and CR LF, ended by an empty line.
// In narrow mode (Tradion non-zero outside the English edition) words are ANSI text, otherwise
// UTF-16LE units. Every read stays inside the section's view, whose end also ends the list.
#include "zdy_scan.h"

#include <algorithm>
#include <cstring>
#include <span>

#include <platform/codepage.h>

#include "bytes.h"
#include "code_slots.h"
#include "tables.h"

namespace kodrin {

namespace {

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;
constexpr size_t CodeField = 6;
// The narrow comparison runs on the first bytes of the text's ANSI form.
constexpr size_t NarrowTextBytes = 50;

using List = std::span<const uint8_t>;

List activeList() { return Tradion != 0 ? ZdyMain : ZdyIso; }
bool narrowMode() { return Tradion != 0 && EngMode == 0; }

bool crlfAt(List d, size_t at) { return at + 2 <= d.size() && d[at] == CR && d[at + 1] == LF; }

// A line begins at `line` unless the list has ended there: an empty line, or the view's end.
bool lineBegins(List d, size_t line) { return line + CodeField <= d.size() && !crlfAt(d, line); }

// The line after the one at `line`: behind the first CR LF at or after its byte 6.
size_t nextLine(List d, size_t line)
{
    // Lines are short: a plain walk beats a library search here.
    for (size_t i = line + CodeField; i + 2 <= d.size(); ++i)
        if (d[i] == CR && d[i + 1] == LF) return i + 2;
    return d.size();
}

// A slot equals a line's code field when each byte agrees or the slot has the short-code mark
// where the line has a blank.
bool slotMatchesField(const CodeSlot& slot, const uint8_t* field)
{
    for (size_t b = 0; b < CodeField; ++b)
        if (slot.text[b] != static_cast<char>(field[b]) && !(slot.text[b] == ShortCodeMark && field[b] == ' '))
            return false;
    return true;
}

bool listHasField(const CodeSlot* codes, int32_t count, const uint8_t* field, bool exact)
{
    for (int32_t i = 0; i < count; ++i) {
        if (exact ? std::memcmp(codes[i].text, field, CodeField) == 0 : slotMatchesField(codes[i], field)) return true;
    }
    return false;
}

// The first NarrowTextBytes bytes of the text's ANSI form, zero-filled behind.
struct NarrowText {
    uint8_t bytes[NarrowTextBytes] = {};
    size_t length = 0;  // bytes of the text itself: the zero fill behind them is not text
};

NarrowText narrowForm(const char16_t* text)
{
    NarrowText out;
    int units = 0;
    while (units < static_cast<int>(NarrowTextBytes) && text[units]) ++units;
    if (units == 0) return out;
    char converted[4 * NarrowTextBytes];
    try {
        const int n = platform::wideToMultiByte(platform::CodePageAnsi, text, units, converted, sizeof converted);
        out.length = std::min<size_t>(n > 0 ? n : 0, NarrowTextBytes);
        std::memcpy(out.bytes, converted, out.length);
    } catch (...) {
    }
    return out;
}

// Length in characters of the line's word when the whole word begins text, else 0. Both
// comparisons stop at the text's end, so a word never matches past it.
int32_t wordPrefixLength(List d, size_t line, const char16_t* text, const NarrowText* narrowText)
{
    const size_t word = line + CodeField;
    if (narrowText) {
        for (size_t k = 0;; ++k) {
            if (crlfAt(d, word + k)) return k > 3 ? static_cast<int32_t>(k / 2) : 0;
            if (word + k >= d.size() || k >= narrowText->length || d[word + k] != narrowText->bytes[k]) return 0;
        }
    }
    for (size_t k = 0;; ++k) {
        const size_t at = word + 2 * k;
        if (crlfAt(d, at)) return k >= 2 ? static_cast<int32_t>(k) : 0;
        if (at + 2 > d.size() || text[k] == 0 || load16(d.data() + at) != text[k]) return 0;
    }
}

}  // namespace

bool activeUserDictionaryOn() { return Tradion != 0 ? ZdyMainOk == 1 : ZdyIsoOk == 1; }

uint8_t FindSrmFromZdyHz(uint32_t hz, CodeSlot* codes, int32_t* /*matchedLength*/, int32_t* codeCount)
{
    const List d = activeList();
    if (d.empty()) return 0;
    const char16_t unit = static_cast<char16_t>(hz);
    uint8_t form[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
    if (narrowMode()) {
        char ansi[4];
        int n = 0;
        try {
            n = platform::wideToMultiByte(platform::CodePageAnsi, &unit, 1, ansi, sizeof ansi);
        } catch (...) {
        }
        if (n != 2) return 0;
        form[0] = static_cast<uint8_t>(ansi[0]);
        form[1] = static_cast<uint8_t>(ansi[1]);
    }

    uint8_t appended = 0;
    for (size_t line = 0; lineBegins(d, line); line = nextLine(d, line)) {
        const size_t word = line + CodeField;
        const bool ofHz = word + 4 <= d.size() && d[word] == form[0] && d[word + 1] == form[1] && crlfAt(d, word + 2);
        if (!ofHz || listHasField(codes, *codeCount, d.data() + line, false)) continue;
        if (appendSlot(codes, codeCount, d.data() + line)) appended = 1;
    }
    return appended;
}

uint8_t FindSrmFromZdyCi(const char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    const List d = activeList();
    if (d.empty()) return 0;
    const bool narrow = narrowMode();
    const NarrowText narrowText = narrow ? narrowForm(text) : NarrowText{};

    uint8_t appended = 0;
    for (size_t line = 0; lineBegins(d, line); line = nextLine(d, line)) {
        const int32_t length = wordPrefixLength(d, line, text, narrow ? &narrowText : nullptr);
        if (length == 0) continue;
        if (*matchedLength != 0 && length < *matchedLength) continue;
        if (length > *matchedLength) {
            *matchedLength = length;
            *codeCount = 0;
        }
        if (listHasField(codes, *codeCount, d.data() + line, true)) continue;
        if (appendSlot(codes, codeCount, d.data() + line)) appended = 1;
    }
    return appended;
}

}  // namespace kodrin
