/*
 * Reads entries in place: at() accepts an offset only when the 19 fixed units and the text both
 * fit in the image, and the field helpers read and rewrite NUL-terminated fields through spans
 * into the loaded image.
 */
#include "entry.h"

#include <algorithm>

namespace resultpage {

std::optional<Entry> Entry::at(std::span<char16_t> image, size_t offset)
{
    // The first test keeps size - offset from wrapping and makes sure the length unit at offset +
    // 1 exists before it is read.
    if (offset > image.size() || image.size() - offset < EntryFixedUnits) return std::nullopt;
    const size_t total = EntryFixedUnits + image[offset + 1];
    if (image.size() - offset < total) return std::nullopt;
    return Entry(image.subspan(offset, total));
}

std::span<char16_t> Entry::text() const
{
    std::span<char16_t> text = units_.subspan(EntryFixedUnits - 1, textLength());
    return text.first(static_cast<size_t>(std::find(text.begin(), text.end(), u'\0') - text.begin()));
}

std::u16string_view fieldText(std::span<const char16_t> field)
{
    return std::u16string_view(field.data(), static_cast<size_t>(std::find(field.begin(), field.end(), u'\0') -
                                                                 field.begin()));
}

void setFieldText(std::span<char16_t> field, std::u16string_view text)
{
    const size_t n = std::min(text.size(), field.size() - 1);
    std::fill(std::copy_n(text.begin(), n, field.begin()), field.end(), u'\0');
}

}  // namespace resultpage
