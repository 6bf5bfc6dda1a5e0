/*
 * Maps pingdu.dat once and keeps the view for the life of the process. The two scorers hand its
 * bytes and the 128-unit ScoredText to looksWrittenIn. LooksLikeBig5Text scores the text in the
 * GBK column against its Big5 re-decoding, and LooksLikeGbkText does the reverse.
 */
#include "frequency_table.h"

#include <optional>
#include <span>

#include <platform/codepage.h>
#include <platform/file.h>
#include <platform/mapping.h>
#include <platform/msgbox.h>

#include "text_scoring.h"

namespace pelmo {

namespace {

std::optional<platform::MappedView> FrequencyTable;
char16_t ScoredText[128] = {};

std::span<const uint8_t> tableBytes()
{
    // Without a mapped view the span is empty, so every weight reads as 0.
    if (!FrequencyTable) return {};
    return {FrequencyTable->data(), FrequencyTable->size()};
}

}  // namespace

bool mapFrequencyTable()
{
    auto file = platform::File::open("pingdu.dat", platform::FileAccess::Read);
    if (!file) {
        platform::messageBox(nullptr, u"Could not open pingdu.dat file.", u"ERROR", platform::MB_OK);
        return false;
    }
    FrequencyTable = platform::MappedView::ofFile(*file, platform::MappedView::Mode::ReadOnly);
    return true;
}

bool LooksLikeBig5Text()
{
    return looksWrittenIn(tableBytes(), ScoredText, std::size(ScoredText), platform::CodePageBig5, WeightColumn::Gbk);
}

bool LooksLikeGbkText()
{
    return looksWrittenIn(tableBytes(), ScoredText, std::size(ScoredText), platform::CodePageGbk, WeightColumn::Big5);
}

}  // namespace pelmo
