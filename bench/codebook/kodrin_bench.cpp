// Benchmarks of libKodrin's searches over a generated code book of the sample data set's size,
// or, with ZUV_BENCH_STAGE, over the staged sample set itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <kodrin.h>
#include <platform/file.h>
#include <platform/loader.h>
#include <stage_environment.h>

#include "generated_code_book.h"

namespace {

using namespace kodrinbench;

struct Library {
    KodrinFindSrmFromHz* FindSrmFromHz = nullptr;
    KodrinFindSrmFromCi* FindSrmFromCi = nullptr;
    KodrinPYCode* PYCode = nullptr;
    KodrinFindHz* FindHz = nullptr;
};

GeneratedCodeBook Generated;
cb::Bytes ZiBookFile;  // vaxiZi.ntw as the library reads it
Library Kodrin;

void BM_FindSrmFromHz(benchmark::State& state)
{
    CodeSlot codes[MaxCodeSlots];
    int32_t matched = 0, count = 0, strokes = 0, structure = 0;
    uint32_t i = 0;
    for (auto _ : state) {
        const uint32_t hz = FirstCharacter + (i++ * 7919u) % CharacterCount;
        benchmark::DoNotOptimize(Kodrin.FindSrmFromHz(hz, codes, &matched, &count, &strokes, &structure, 0x0801));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FindSrmFromHz);

// A word of a bucket of 400 words, at the start of a longer text; the text is restored before
// every call, since the lookup ends it behind the word.
void BM_FindSrmFromCi(benchmark::State& state)
{
    const std::u16string text = Generated.busyWord + u"的时候";
    char16_t buffer[32];
    CodeSlot codes[MaxCodeSlots];
    int32_t matched = 0, count = 0;
    for (auto _ : state) {
        std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
        benchmark::DoNotOptimize(Kodrin.FindSrmFromCi(buffer, codes, &matched, &count));
        benchmark::ClobberMemory();
    }
    if (matched != static_cast<int32_t>(Generated.busyWord.size())) state.SkipWithError("the busy word was not found");
}
BENCHMARK(BM_FindSrmFromCi);

void pinyinOf(benchmark::State& state, const std::u16string& text)
{
    std::vector<char16_t> units(text.begin(), text.end());
    units.resize(units.size() + 3, 0);  // zeros behind the terminator: no special readings
    char out[256];
    for (auto _ : state) {
        out[0] = '\0';
        benchmark::DoNotOptimize(Kodrin.PYCode(units.data(), out));
        benchmark::ClobberMemory();
    }
}

void BM_PYCode_TableWord(benchmark::State& state) { pinyinOf(state, Generated.tableWord); }
BENCHMARK(BM_PYCode_TableWord);

void BM_PYCode_FourCharactersSpelled(benchmark::State& state) { pinyinOf(state, Generated.spelledText); }
BENCHMARK(BM_PYCode_FourCharactersSpelled);

uint8_t countHits(const FindHzResult* list)
{
    benchmark::DoNotOptimize(list[0]);
    return 0;
}

// One corner constrained (corner 1 is 3), as the search view asks with one list chosen.
void BM_FindHz_OneCorner(benchmark::State& state)
{
    const char corners[4] = {'3', 0, 0, 0};
    int32_t hits = 0;
    for (auto _ : state) hits = Kodrin.FindHz(corners, 0x000F, 1, MatchAny, 0, 0x0801, countHits);
    state.counters["hits"] = hits;
}
BENCHMARK(BM_FindHz_OneCorner)->Unit(benchmark::kMicrosecond);

// The floor of a linear scan: one plain pass over the same records, testing every code against
// the same corner, with no filter, no hit list and no sort.
void BM_PlainPassOverRecords(benchmark::State& state)
{
    auto load16 = [](const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); };
    auto load32 = [&](size_t at) { return static_cast<uint32_t>(load16(&ZiBookFile[at]) | load16(&ZiBookFile[at + 2]) << 16); };
    const size_t areaStart = size_t{load32(12)} + load32(32);
    const size_t areaSize = std::min<size_t>(load32(36), ZiBookFile.size() - areaStart);
    const uint8_t* area = ZiBookFile.data() + areaStart;
    int32_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (size_t at = 16; at + 16 <= areaSize;) {
            const uint8_t* rec = area + at;
            const uint16_t length = load16(rec);
            for (size_t c = 16; c + 2 <= length; c += 2)
                if ((load16(rec + c) & 0x000F) == 3) {
                    ++hits;
                    break;
                }
            at += length;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PlainPassOverRecords)->Unit(benchmark::kMicrosecond);

template <typename Fn>
void bind(platform::ModuleHandle module, const char* name, Fn*& to)
{
    to = reinterpret_cast<Fn*>(platform::getProcAddress(module, name));
    if (!to) throw std::runtime_error(std::string("no export ") + name);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string dir;
    if (const auto stage = zuvdata::useBenchStage()) {
        // Words and texts of the sample set: 中 has one of its largest word buckets.
        Generated.busyWord = u"中国人";
        Generated.tableWord = u"学习";
        Generated.spelledText = u"山水火我";
        auto book = platform::File::openHost(*stage + "/vaxiZi.ntw", platform::FileAccess::Read);
        if (auto bytes = book ? book->readAll() : std::nullopt) ZiBookFile = std::move(*bytes);
    } else {
        Generated = generateCodeBook();
        ZiBookFile = cb::writeZiBook(Generated.book.characters);
        dir = installGeneratedCodeBook(Generated);
    }
    if (ZiBookFile.size() < 40) {
        std::fprintf(stderr, "kodrin_bench: no character code book\n");
        return 1;
    }
    std::string error;
    const platform::ModuleHandle module = platform::loadLibrary("Kodrin.dll", &error);
    if (!module) {
        std::fprintf(stderr, "kodrin_bench: cannot load Kodrin.dll: %s\n", error.c_str());
        if (!dir.empty()) std::filesystem::remove_all(dir);
        return 1;
    }
    bind(module, "FindSrmFromHz", Kodrin.FindSrmFromHz);
    bind(module, "FindSrmFromCi", Kodrin.FindSrmFromCi);
    bind(module, "PYCode", Kodrin.PYCode);
    bind(module, "FindHz", Kodrin.FindHz);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    return 0;
}
