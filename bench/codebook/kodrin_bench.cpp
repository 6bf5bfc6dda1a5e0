// Benchmarks of libKodrin's searches over a generated code book of the sample data set's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <kodrin.h>
#include <platform/loader.h>

#include "generated_code_book.h"

namespace {

using namespace kodrinbench;

struct Library {
    KodrinFindSrmFromHz* FindSrmFromHz = nullptr;
};

GeneratedCodeBook Generated;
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
    Generated = generateCodeBook();
    const std::string dir = installGeneratedCodeBook(Generated);
    std::string error;
    const platform::ModuleHandle module = platform::loadLibrary("Kodrin.dll", &error);
    if (!module) {
        std::fprintf(stderr, "kodrin_bench: cannot load Kodrin.dll: %s\n", error.c_str());
        std::filesystem::remove_all(dir);
        return 1;
    }
    bind(module, "FindSrmFromHz", Kodrin.FindSrmFromHz);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
