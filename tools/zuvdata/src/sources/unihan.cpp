/*
 * Parses the Unicode Han Database's text files and the CJK radicals list into a Unihan.
 * parseUnihan reads every "U+XXXX<tab>field<tab>value" line of every file, keeps code points in
 * U+3400..U+9FFE but for U+9FF0, and hands each field to apply, which fills that code unit's
 * UnihanCharacter; one entry gathers fields from all files. Only characters with a radical and a
 * stroke count are kept, and parseRadicals maps radical numbers to ideographs. readInstalledUnihan
 * reads the files from the installed folder and calls parseUnihan.
 */
#include "sources/unihan.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "sources/compressed.h"
#include "sources/source_error.h"

namespace zuvdata {

namespace {

constexpr char32_t FirstUnit = 0x3400;
constexpr char32_t LastUnit = 0x9FFE;
constexpr char32_t NotACharacter = 0x9FF0;  // its slot is the code book's "no character"

// Empty parts are dropped: "a  b" gives {"a", "b"} and an empty text gives none. The loop ends
// when at passes the end.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(separator, at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// The hex digits must fill the rest of the text: "U+3400" gives 0x3400, while "U+", "U+34G0" or a
// value too large for 32 bits give nullopt.
std::optional<char32_t> codePoint(std::string_view text)
{
    if (text.size() < 3 || text.substr(0, 2) != "U+") return std::nullopt;
    uint32_t v = 0;
    auto [p, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), v, 16);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// Reads a leading decimal number and ignores the rest; a text that starts with no digit gives 0.
int number(std::string_view text)
{
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Each part may carry a source after '<', so "U+5B78<kMatthews" gives U+5B78; code points above
// U+FFFF are dropped, as one char16_t cannot hold them.
std::vector<char16_t> variants(std::string_view value)
{
    std::vector<char16_t> out;
    for (std::string_view part : split(value, ' ')) {
        auto cp = codePoint(part.substr(0, part.find('<')));
        if (cp && *cp <= 0xFFFF) out.push_back(static_cast<char16_t>(*cp));
    }
    return out;
}

void apply(UnihanCharacter& c, std::string_view field, std::string_view value)
{
    if (field == "kTotalStrokes") {
        // Only the first of several space-separated counts is kept.
        c.totalStrokes = number(split(value, ' ').front());
    } else if (field == "kRSUnicode") {
        std::string_view first = split(value, ' ').front();
        size_t dot = first.find('.');
        std::string_view radical = first.substr(0, dot);
        // Example: "39.5" gives radical 39 and 5 residual strokes; "120'.3" gives a simplified
        // radical 120 and 3; with no dot the residual is 0.
        c.simplifiedRadical = !radical.empty() && radical.back() == '\'';
        if (c.simplifiedRadical) radical.remove_suffix(1);
        c.radical = number(radical);
        c.residualStrokes = dot == std::string_view::npos ? 0 : number(first.substr(dot + 1));
    } else if (field == "kMandarin") {
        // Kept in the value's order.
        for (auto v : split(value, ' ')) c.mandarin.emplace_back(v);
    } else if (field == "kHanyuPinyin") {
        // "10093.130:xī,lǔ 74609.020:lǔ,xī": the readings after each colon
        for (auto group : split(value, ' ')) {
            size_t colon = group.find(':');
            if (colon == std::string_view::npos) continue;
            // Readings repeated across groups are kept once, at their first place: the example
            // gives {"xī", "lǔ"}.
            for (auto v : split(group.substr(colon + 1), ','))
                if (std::find(c.hanyuPinyin.begin(), c.hanyuPinyin.end(), v) == c.hanyuPinyin.end())
                    c.hanyuPinyin.emplace_back(v);
        }
    } else if (field == "kDefinition") {
        c.definition = value;
    } else if (field == "kFourCornerCode") {
        for (auto v : split(value, ' ')) {
            // The digits before a dot are kept ("3240.1" gives "3240"); a part of any other length
            // is dropped, and so is a repeat.
            std::string digits(v.substr(0, v.find('.')));
            if (digits.size() == 4 && std::find(c.fourCorner.begin(), c.fourCorner.end(), digits) == c.fourCorner.end())
                c.fourCorner.push_back(digits);
        }
    } else if (field == "kFrequency") {
        c.frequency = number(value);
    } else if (field == "kSimplifiedVariant") {
        c.simplifiedVariants = variants(value);
    } else if (field == "kTraditionalVariant") {
        c.traditionalVariants = variants(value);
    } else if (field == "kGB0") {
        // Only the field's presence matters; its value is not read.
        c.inGb2312 = true;
    } else if (field == "kBigFive") {
        c.inBig5 = true;
    }
}

std::map<std::string, char16_t> parseRadicals(std::string_view text)
{
    // "120'; 2EB0; 7E9F": number (with ' for the simplified form); radical; unified ideograph
    std::map<std::string, char16_t> radicals;
    // Comment lines and lines of fewer than three ';' fields are skipped; the middle field is not
    // used.
    for (auto line : split(text, '\n')) {
        if (line.empty() || line[0] == '#') continue;
        auto fields = split(line, ';');
        if (fields.size() < 3) continue;
        auto trim = [](std::string_view s) {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
            while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
            return s;
        };
        // The file writes the code point bare, so "U+" is put in front for codePoint.
        auto ideograph = codePoint("U+" + std::string(trim(fields[2])));
        if (ideograph && *ideograph <= 0xFFFF) radicals[std::string(trim(fields[0]))] = static_cast<char16_t>(*ideograph);
    }
    return radicals;
}

}  // namespace

const std::vector<std::string>& unihanFileNames()
{
    static const std::vector<std::string> names{"Unihan_IRGSources.txt", "Unihan_Readings.txt",
                                                "Unihan_DictionaryLikeData.txt", "Unihan_Variants.txt",
                                                "Unihan_OtherMappings.txt"};
    return names;
}

Unihan parseUnihan(const std::map<std::string, std::string>& files, std::string_view cjkRadicals)
{
    std::map<char16_t, UnihanCharacter> all;
    for (const auto& [name, text] : files) {
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + at, end - at);
            at = end + 1;
            if (line.empty() || line[0] == '#') continue;
            size_t tab1 = line.find('\t');
            size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
            // A line needs two tabs: the field lies between them and the value is everything after
            // the second.
            if (tab2 == std::string_view::npos) continue;
            auto cp = codePoint(line.substr(0, tab1));
            // Code points outside the range are skipped before the narrowing below, so the cast to
            // char16_t loses no bits.
            if (!cp || *cp < FirstUnit || *cp > LastUnit || *cp == NotACharacter) continue;
            std::string_view value = line.substr(tab2 + 1);
            // The '\r' of a CRLF line ends up on the value, the line's last part, and is stripped
            // there.
            if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
            // all[] makes the entry on its first field; later fields, from this or another file,
            // go into the same entry.
            apply(all[static_cast<char16_t>(*cp)], line.substr(tab1 + 1, tab2 - tab1 - 1), value);
        }
    }
    Unihan unihan;
    for (auto& [unit, c] : all)
        if (c.radical > 0 && c.totalStrokes) unihan.characters.emplace(unit, std::move(c));
    unihan.radicals = parseRadicals(cjkRadicals);
    return unihan;
}

Unihan readInstalledUnihan(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : unihanFileNames()) {
        std::string error;
        // Each file is read as its name plus ".bz2"; the first one that cannot be read throws
        // MissingSource with the reader's error.
        auto text = readBzip2File(folder + "/" + name + ".bz2", &error);
        if (!text) throw MissingSource("unicode-data", error);
        files[name] = std::move(*text);
    }
    std::ifstream radicals(folder + "/CJKRadicals.txt", std::ios::binary);
    if (!radicals) throw MissingSource("unicode-data", folder + "/CJKRadicals.txt cannot be opened");
    // The whole radicals file, byte for byte.
    std::string radicalText(std::istreambuf_iterator<char>(radicals), {});
    return parseUnihan(files, radicalText);
}

}  // namespace zuvdata
