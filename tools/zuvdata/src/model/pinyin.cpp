/*
 * Converts between the sources' pinyin spellings and the code book's numbered parts. A Syllable
 * holds ASCII letters, with v for ü, and a tone from 1 to 5. The two parsers build Syllables, and
 * splitSyllable maps one to an initial number (its index in pinyinInitials plus one) and a toned
 * final number (final index × 5 + tone). markedSyllable goes back to text through tonedFinals. The
 * order of both lists fixes every number written to the code book, so reordering either one
 * changes the output.
 */
#include "model/pinyin.h"

#include <platform/codepage.h>

#include <array>

namespace zuvdata {

namespace {

const std::vector<std::string>& finals()
{
    // 35 finals, matching FinalCount. Final f owns numbers f×5+1 to f×5+5. "ê" is its two UTF-8
    // bytes.
    static const std::vector<std::string> list{
        "a",  "o",   "e",   "i",    "u",   "v",    "ai", "ei", "ao",  "ou", "an",  "en",
        "ang", "eng", "ong", "er",   "ia",  "ie",   "iao", "iu", "ian", "in", "iang", "ing",
        "iong", "ua", "uo",  "uai",  "ui",  "uan",  "un", "uang", "ue", "ve", "ê"};
    return list;
}

// The marked forms of a vowel by tone 1 to 4.
struct ToneRow {
    char vowel;
    std::array<char16_t, 4> marked;
};
// marked[t - 1] is the vowel with tone t. The v row maps to ü with its marks.
constexpr ToneRow ToneRows[] = {
    {'a', {u'ā', u'á', u'ǎ', u'à'}}, {'e', {u'ē', u'é', u'ě', u'è'}}, {'i', {u'ī', u'í', u'ǐ', u'ì'}},
    {'o', {u'ō', u'ó', u'ǒ', u'ò'}}, {'u', {u'ū', u'ú', u'ǔ', u'ù'}}, {'v', {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}},
};

// Accepts lower-case ASCII letters and any byte at or above 0x80, which lets the UTF-8 of ê
// through. It rejects empty text, digits, colons, spaces and capitals.
bool isSyllableLetters(const std::string& letters)
{
    if (letters.empty()) return false;
    for (char c : letters)
        if ((c < 'a' || c > 'z') && static_cast<unsigned char>(c) < 0x80) return false;
    return true;
}

// The position of the tone mark in a spelled final (ASCII letters, v for ü).
size_t markPosition(const std::string& f)
{
    // a first, then e, then the o of "ou", else the last of i, o, u and v. So "iu" marks u, "ui"
    // marks i and "uo" marks o.
    if (auto a = f.find('a'); a != std::string::npos) return a;
    if (auto e = f.find('e'); e != std::string::npos) return e;
    if (auto o = f.find("ou"); o != std::string::npos) return o;
    size_t last = std::string::npos;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == 'i' || f[i] == 'o' || f[i] == 'u' || f[i] == 'v') last = i;
    return last;
}

// ê never takes a mark, so all five of its toned finals are "ê". Tone 5 marks nothing but still
// turns v into ü. Example: "ve" with tone 4 marks the e and gives "üè".
std::u16string markedFinal(const std::string& f, int tone)
{
    if (f == "ê") return u"ê";
    std::u16string out;
    size_t mark = tone >= 1 && tone <= 4 ? markPosition(f) : std::string::npos;
    for (size_t i = 0; i < f.size(); ++i) {
        char16_t c = f[i] == 'v' ? u'ü' : static_cast<char16_t>(f[i]);
        if (i == mark)
            for (const ToneRow& row : ToneRows)
                if (row.vowel == f[i]) c = row.marked[static_cast<size_t>(tone - 1)];
        out += c;
    }
    return out;
}

}  // namespace

// 23 initials, with y and w counted as initials. zh, ch and sh are numbers 15 to 17, and z, c and
// s are 19 to 21.
const std::vector<std::string>& pinyinInitials()
{
    static const std::vector<std::string> list{"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j",
                                               "q", "x", "zh", "ch", "sh", "r", "z", "c", "s", "y", "w"};
    return list;
}

// 175 entries in final-major order. Example: "ai" is final index 6, so tone 3 is number 33, at
// index 32.
std::vector<std::u16string> tonedFinals()
{
    std::vector<std::u16string> out;
    for (const std::string& f : finals())
        for (int tone = 1; tone <= 5; ++tone) out.push_back(markedFinal(f, tone));
    return out;
}

// Needs at least one letter before a closing tone digit from 1 to 5, and capitals are folded.
// Examples: "lu:4" gives letters "lv" with tone 4, "Bei3" gives "bei" with tone 3, and "xue" gives
// nullopt.
std::optional<Syllable> parseNumberedSyllable(std::string_view text)
{
    if (text.size() < 2) return std::nullopt;
    char digit = text.back();
    if (digit < '1' || digit > '5') return std::nullopt;
    Syllable s{{}, digit - '0'};
    std::string_view body = text.substr(0, text.size() - 1);
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // ü is written "u:" or as itself (two UTF-8 bytes).
        if ((c == 'u' && body.substr(i + 1, 1) == ":") || body.substr(i, 2) == "ü") {
            s.letters += 'v';
            // Skips the colon, or the second UTF-8 byte of ü.
            ++i;
        } else {
            s.letters += c;
        }
    }
    // Rejects bodies that still hold digits, spaces or punctuation.
    if (!isSyllableLetters(s.letters)) return std::nullopt;
    return s;
}

// With no mark the tone stays 5. Each marked vowel sets the tone, so the last mark wins. Capitals
// are not folded here and make the parse fail. Example: "lǜ" gives "lv" with tone 4.
std::optional<Syllable> parseMarkedSyllable(std::string_view utf8)
{
    Syllable s{{}, 5};
    for (char16_t c : platform::utf8ToUtf16(utf8)) {
        if (c >= u'a' && c <= u'z') {
            s.letters += static_cast<char>(c);
            continue;
        }
        if (c == u'ü') {
            s.letters += 'v';
            continue;
        }
        if (c == u'ê') {
            s.letters += "ê";
            continue;
        }
        bool known = false;
        for (const ToneRow& row : ToneRows)
            for (int t = 0; t < 4; ++t)
                if (row.marked[static_cast<size_t>(t)] == c) {
                    s.letters += row.vowel;
                    s.tone = t + 1;
                    known = true;
                }
        // Any other character, such as an apostrophe or a capital, rejects the whole syllable.
        if (!known) return std::nullopt;
    }
    if (!isSyllableLetters(s.letters)) return std::nullopt;
    return s;
}

std::optional<PinyinParts> splitSyllable(const Syllable& s)
{
    if (s.tone < 1 || s.tone > 5) return std::nullopt;
    const auto& initials = pinyinInitials();
    PinyinParts parts;
    std::string rest = s.letters;
    for (size_t i = 0; i < initials.size(); ++i)  // zh, ch, sh before z, c, s
        if (initials[i].size() == 2 && rest.starts_with(initials[i])) parts.initial = static_cast<uint8_t>(i + 1);
    // Single-letter initials are tried only when no two-letter one matched, so "zhang" is not
    // taken as z + "hang".
    for (size_t i = 0; i < initials.size() && !parts.initial; ++i)
        if (initials[i].size() == 1 && rest.starts_with(initials[i])) parts.initial = static_cast<uint8_t>(i + 1);
    if (parts.initial) rest.erase(0, initials[parts.initial - 1].size());
    // A bare initial ("m", "r") splits with final 0. Empty letters have neither part and give
    // nullopt.
    if (rest.empty()) return parts.initial ? std::optional<PinyinParts>(parts) : std::nullopt;
    const auto& fs = finals();
    // The rest must equal a whole final. Example: "zhuang" with tone 1 gives initial 15, rest
    // "uang" at index 31, and final 31×5+1 = 156.
    for (size_t f = 0; f < fs.size(); ++f)
        if (fs[f] == rest) {
            parts.final = static_cast<uint8_t>(f * 5 + static_cast<size_t>(s.tone));
            return parts;
        }
    return std::nullopt;
}

std::u16string markedSyllable(const Syllable& s)
{
    auto parts = splitSyllable(s);
    // A syllable that does not split is returned as its letters, unmarked and with v left as is.
    if (!parts) return platform::utf8ToUtf16(s.letters);
    std::u16string out = parts->initial ? platform::utf8ToUtf16(pinyinInitials()[parts->initial - 1]) : u"";
    // Built once on first use and shared by later calls.
    static const std::vector<std::u16string> toned = tonedFinals();
    if (parts->final) out += toned[parts->final - 1];
    return out;
}

std::string soundName(const Syllable& s)
{
    // Any syllable containing ê has no recording, and the empty name says so.
    if (s.letters.find("ê") != std::string::npos) return {};
    std::string name = s.letters;
    // Only lve and nve are respelled, so "lve4" is named "lue4". Other v spellings, such as "lv4",
    // keep the v.
    if (name == "lve" || name == "nve") name[1] = 'u';
    if (s.tone >= 1 && s.tone <= 4) name += static_cast<char>('0' + s.tone);
    return name;
}

// Turns v back into the UTF-8 of ü and always appends the digit, including 5 for the neutral tone.
std::string spokenSyllable(const Syllable& s)
{
    std::string text;
    for (char c : s.letters) {
        if (c == 'v') text += "ü";
        else text += c;
    }
    return text + static_cast<char>('0' + s.tone);
}

}  // namespace zuvdata
