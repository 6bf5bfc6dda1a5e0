// A probe of the last name of a sound index of 1,600 syllables: the longest linear scan of a
// full-size index (target: under 20 microseconds). With ZUV_BENCH_STAGE the index is the
// staged sample set's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <platform/loader.h>
#include <platform/paths.h>
#include <platform/registry.h>
#include <pronounce.h>
#include <sound/sound_files_writer.h>
#include <stage_environment.h>
#include <testsupport.h>

namespace {

// 1,600 syllables spelt like pinyin: 400 initial-final pairs in four tones.
std::vector<zuvdata::sound::SoundIndexRecord> syllableIndex()
{
    // Twenty-four initials by thirty-one finals give 744 pairs, but the cap stops at 1,600
    // records. Twelve initials fill 372 pairs, then "j" adds 28 more, so the last name is "jui4"
    // and the remaining initials add nothing.
    const char* initials[] = {"", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "zh",
                              "ch", "sh", "r", "z", "c", "s", "y", "w"};
    const char* finals[] = {"a", "o", "e", "ai", "ei", "ao", "ou", "an", "en", "ang", "eng", "ong", "i", "u", "v",
                            "ia", "ie", "iao", "iu", "ian", "in", "iang", "ing", "iong", "ua", "uo", "uai", "ui",
                            "uan", "un", "uang"};
    std::vector<zuvdata::sound::SoundIndexRecord> records;
    uint32_t end = 0;
    for (const char* initial : initials)
        for (const char* final : finals)
            for (char tone = '1'; tone <= '4' && records.size() < 1600; ++tone) {
                // Each record ends 9,000 past the previous one, so the ends rise strictly and the
                // last is 14,400,000.
                end += 9000;
                records.push_back({std::string(initial) + final + tone, end});
            }
    return records;
}

// The name of the last record of a py.idx image: records are {length, end, name, 0}.
std::string lastIndexName(const std::vector<uint8_t>& index)
{
    std::string last;
    // A record takes six bytes beyond its name: the length byte at +0, the name from +5 and the
    // zero behind it. The walk stops at the first record that overruns the image, so it keeps the
    // last whole record's name, or an empty one for an image shorter than six bytes.
    for (size_t at = 0; at + 6 <= index.size();) {
        const size_t length = index[at];
        if (at + 6 + length > index.size()) break;
        last.assign(reinterpret_cast<const char*>(&index[at + 5]), length);
        at += 6 + length;
    }
    return last;
}

struct Installation {
    testsupport::TempDir dir;
    std::string lastName;
    PronouncePronounceString* engine = nullptr;

    Installation()
    {
        if (const auto stage = zuvdata::useBenchStage())
            lastName = lastIndexName(testsupport::readFile(*stage + "/data/py.idx"));
        else
            writeGeneratedInstallation();
        // The engine stays null when the library or its export is missing, and the benchmark then
        // reports an error instead of timing.
        if (auto module = platform::loadLibrary("Pronounce.dll"))
            engine = reinterpret_cast<PronouncePronounceString*>(platform::getProcAddress(module, "PronounceString"));
    }

    void writeGeneratedInstallation()
    {
        const auto index = syllableIndex();
        lastName = index.back().name;
        testsupport::writeFile(dir.file("data/py.idx"), zuvdata::sound::soundIndex(index));

        platform::RegistryData registry;
        registry.setValue(platform::Hive::LocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{F7519BE3-DDEC-40AB-AF61-2B0D760EF7D7}",
                          "InstallLocation", platform::RegistryValue::string(platform::toWindowsPath(dir.path())));
        testsupport::writeFile(dir.file("registry.reg"), registry.serialize());
        // The store is written before the variable points at it; its InstallLocation is the
        // temporary folder in Windows form.
        setenv("ZUV_REGISTRY", dir.file("registry.reg").c_str(), 1);
    }
};

void ProbeLastOf1600Syllables(benchmark::State& state)
{
    // Being static, the folder, index and library are set up once on the first run and kept until
    // exit.
    static Installation installation;
    std::string text = std::string(1, '\0') + installation.lastName + '\0';
    // One untimed probe must return 1 for the last name before any timing begins.
    if (!installation.engine || installation.engine(text.data()) != 1) {
        state.SkipWithError("the library does not load or does not find the last syllable");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(installation.engine(text.data()));
}
BENCHMARK(ProbeLastOf1600Syllables);

}  // namespace

BENCHMARK_MAIN();
