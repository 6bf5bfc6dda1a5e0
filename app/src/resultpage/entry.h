#pragma once
// One dictionary entry of yx.dat, seen in place inside the loaded image: the page builder
// reads its fields and corrects them where they stand.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace resultpage {

inline constexpr size_t EntryFixedUnits = 19;  // an entry with a text of L units takes 19 + L
inline constexpr size_t PinyinUnits = 7;       // at most 6 units and the terminator
inline constexpr size_t SoundNameUnits = 8;    // at most 7 units and the terminator
inline constexpr uint16_t WordsSection = 2;

class Entry {
public:
    // The entry at offset (in units) inside image; nullopt when it does not lie inside it whole.
    static std::optional<Entry> at(std::span<char16_t> image, size_t offset);

    uint16_t ownerIndex() const { return units_[0]; }
    size_t textLength() const { return units_[1]; }
    size_t totalUnits() const { return EntryFixedUnits + textLength(); }
    uint16_t sectionType() const { return units_[9]; }
    void setSectionType(uint16_t type) { units_[9] = type; }

    std::span<char16_t, PinyinUnits> displayPinyinField() const { return units_.subspan<2, PinyinUnits>(); }
    std::span<char16_t, SoundNameUnits> soundNameField() const { return units_.subspan<10, SoundNameUnits>(); }
    // The text up to its first NUL, and never past its length.
    std::span<char16_t> text() const;

private:
    explicit Entry(std::span<char16_t> units) : units_(units) {}
    std::span<char16_t> units_;
};

// The text of a field up to its terminator, or the whole field when it has none.
std::u16string_view fieldText(std::span<const char16_t> field);
// Replaces a field's text, NUL-filling the rest; a text that does not fit is cut.
void setFieldText(std::span<char16_t> field, std::u16string_view text);

}  // namespace resultpage
