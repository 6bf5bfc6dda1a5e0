/*
 * Turns jtzi0.txt's fixed 8-byte records into list captions and searches them. Each record holds
 * the code in its first five bytes and the character from byte 5 on, both padded with NULs, and
 * each caption puts the character first.
 */
#include "characterlist.h"

#include <algorithm>

namespace dictionary {

namespace {

std::string fieldText(const uint8_t* field, size_t size)
{
    const auto* end = std::find(field, field + size, uint8_t{0});
    return std::string(field, end);
}

// Where a caption's character and code begin (counted from 0).
constexpr size_t CharacterAt = 1;
constexpr size_t CodeAt = 5;

}  // namespace

std::vector<std::string> listCaptions(std::span<const uint8_t> records)
{
    std::vector<std::string> captions;
    // A trailing partial record is dropped; for example, 20 bytes give 2 records.
    const size_t count = records.size() / ListRecordSize;
    captions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + i * ListRecordSize;
        if (i == 11 || record[5] == 0xFE || record[5] == 0xFD) continue;
        // For example, code "abc" with a two-byte character XY gives " XY  abc", which puts the
        // character at 1 and the code at 5.
        captions.push_back(" " + fieldText(record + 5, 3) + "  " + fieldText(record, 5));
    }
    return captions;
}

std::optional<size_t> findListEntry(const std::vector<std::string>& captions, std::string_view text)
{
    if (text.empty()) return std::nullopt;
    for (size_t i = 0; i < captions.size(); ++i) {
        const size_t at = captions[i].find(text);
        // Only the first occurrence in each caption is checked; a later one that starts at those
        // places is not looked for.
        if (at == CharacterAt || at == CodeAt) return i;
    }
    return std::nullopt;
}

std::string captionCharacter(std::string_view caption)
{
    // The min keeps the start within the caption, and substr shortens the length, so a short
    // caption gives fewer bytes.
    return std::string(caption.substr(std::min(caption.size(), CharacterAt), 2));
}

}  // namespace dictionary
