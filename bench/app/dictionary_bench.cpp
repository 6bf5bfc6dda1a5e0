// The dictionary view's own work, without windows: the list search that every keystroke in the
// query box runs over the sample character list, and the writes of a result page whose words
// section holds 30 words.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "dictionary/characterlist.h"
#include "dictionary/dictionary_writers.h"
#include "resultpage/pagebuilder.h"

namespace zd = zuvdata::dictionary;

namespace {

// Reads the sample list as raw bytes and times one lookup per iteration. A missing file leaves the
// bytes empty, and the run skips whenever no captions come out of them.
void KeystrokeMatchingOnlyTheLastListEntry(benchmark::State& state)
{
    std::ifstream file(std::string(ZUV_STAGE_DIR) + "/jtzi0.txt", std::ios::binary);
    const std::vector<uint8_t> records{std::istreambuf_iterator<char>(file), {}};
    const std::vector<std::string> captions = dictionary::listCaptions(records);
    if (captions.empty()) {
        state.SkipWithError("no sample character list (run scripts/stage-data.sh)");
        return;
    }
    // The last entry's caption from its character on: no earlier entry holds it there.
    const std::string typed = captions.back().substr(1);
    // DoNotOptimize keeps the search result alive, so the findListEntry call cannot be dropped
    // from the timed loop.
    for (auto _ : state) benchmark::DoNotOptimize(dictionary::findListEntry(captions, typed));
    // Records the list length, so the lookup time can be read against the number of entries
    // searched.
    state.counters["entries"] = static_cast<double>(captions.size());
}
BENCHMARK(KeystrokeMatchingOnlyTheLastListEntry)->Unit(benchmark::kMicrosecond);

// Appends "xue2 " once for each char16_t before the terminating zero and always returns 1. For
// example, u"学习" gives "xue2 xue2 ". The buffer out must already be zero-terminated and have room
// for five bytes per character.
uint8_t pinyinOf(const char16_t* text, char* out)
{
    for (; *text; ++text) std::strcat(out, "xue2 ");
    return 1;
}

void ResultPageWithThirtyWords(benchmark::State& state)
{
    std::u16string words;
    // Each word is three units: 学, the code point 0x4E00 + i, and a fullwidth comma. For i = 2
    // that is 学, U+4E02, ，, and the 30 words make 90 units in one words entry.
    for (int i = 0; i < 30; ++i) words += std::u16string{u'学', static_cast<char16_t>(0x4E00 + i), u'，'};
    zd::ZdCharacter xue{u'学', 8, u'子', zd::StructureTopBottom, {}};
    xue.entries = {{zd::SectionExplanation, u"xué", "xue2", u"to study; to learn", {}},
                   {zd::SectionWords, u"", "", words, {}}};
    const zd::DictionaryFiles files = zd::writeDictionary({xue});
    dictionary::DictionaryData data;
    data.ExeDir = u"file:///opt/zuvdex/";
    std::memcpy(data.ZdTable.data(), files.zd.data(), files.zd.size());
    // The image is built from half the byte count, then all files.yx.size() bytes are copied into
    // its storage.
    data.YxImage.emplace(files.yx.size() / 2);
    std::memcpy(data.YxImage->data(), files.yx.data(), files.yx.size());
    const std::vector<std::u16string> names(10, u"上下"), titles(7, u"解释");
    dictionary::CodeLine codeLine;
    size_t written = 0;
    for (auto _ : state) {
        resultpage::buildPage({u"学", codeLine, 8, 0x31}, {data, names, titles, u"https://dict.example"},
                              {[&](std::u16string_view line) { written += line.size(); },
                               [&](char16_t* word) {
                                   // Writing a zero at index 2 cuts the word to its first two
                                   // units, e.g. 学一， becomes 学一.
                                   word[2] = 0;
                                   // Clearing first keeps codeLine at exactly " 901173" instead of
                                   // growing on every callback across iterations.
                                   codeLine.clear();
                                   codeLine.append(u" 901173");
                               },
                               pinyinOf});
    }
    // Keeps the summed line lengths from the write callback alive, so the page writes are not
    // optimised away.
    benchmark::DoNotOptimize(written);
}
BENCHMARK(ResultPageWithThirtyWords)->Unit(benchmark::kMicrosecond);

}  // namespace
