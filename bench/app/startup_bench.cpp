// The program's start beside its floors, a bare Qt Widgets window and a bare QWebEngineView
// (floors/), each start of the program followed by one of its floor in the same run: start to
// the main window mapped, start to the first result page written, the memory of the process
// tree once the first page is there, and a second start's time to its notice box. Medians over
// five starts (repetitions); the counters give the floors and the ratios.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

#include <testsupport.h>

#include "appsupport.h"
#include "x11/x11windows.h"

using namespace apptest;

namespace {

constexpr char MainWindowTitle[] = "Zuvan码电子字典";
constexpr int Starts = 5;

int64_t monotonicNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
double msBetween(int64_t from, int64_t to) { return (to - from) / 1e6; }

std::string uniqueNamespace()
{
    static int run = 0;
    return "zuvdex-startup-bench-" + std::to_string(getpid()) + "-" + std::to_string(run++);
}

std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, const std::string& namespaceName,
                                    bool captureOutput = false)
{
    ChildProcess::Options options;
    options.workDir = testsupport::stageDir();
    options.setEnv = {"ZUV_NAMESPACE=" + namespaceName, "SDL_AUDIODRIVER=dummy"};
    options.captureOutput = captureOutput;
    return std::make_unique<ChildProcess>(argv, options);
}

std::string staged(const char* name) { return testsupport::stageDir() + "/" + name; }

// The monotonic time at which the process first has a mapped top-level window of that title
// (polled every millisecond); 0 after the timeout.
int64_t waitMapped(pid_t pid, const std::string& title, std::chrono::milliseconds timeout = 30s)
{
    const int64_t deadline = monotonicNs() + std::chrono::nanoseconds(timeout).count();
    while (monotonicNs() < deadline) {
        for (x11::WindowId window : x11::topLevelWindows())
            if (x11::windowPid(window) == pid && x11::windowTitle(window) == title) return monotonicNs();
        std::this_thread::sleep_for(1ms);
    }
    return 0;
}

// The number after prefix on the first line of the process's output that starts with it; 0 when none.
int64_t waitForStamp(ChildProcess& process, std::string_view prefix)
{
    std::optional<std::string> line;
    while ((line = process.readLine(30s)))
        if (line->starts_with(prefix)) return std::atoll(line->c_str() + prefix.size());
    return 0;
}

// Proportional set size in MB of the process and all its descendants.
double treePssMb(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            const size_t close = text.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(text.substr(close + 2));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            children.emplace(parent, pid);
        }
        closedir(proc);
    }
    double kilobytes = 0;
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);)
            if (line.starts_with("Pss:")) kilobytes += std::atof(line.c_str() + 4);
        for (auto [from, to] = children.equal_range(pid); from != to; ++from) pending.push_back(from->second);
    }
    return kilobytes / 1024;
}

// Start to mapped window of a program that shows the main window's title; 0 when it never showed.
double startToMappedMs(const std::vector<std::string>& argv)
{
    const int64_t started = monotonicNs();
    auto program = start(argv, uniqueNamespace());
    const int64_t mapped = waitMapped(program->pid(), MainWindowTitle);
    return mapped ? msBetween(started, mapped) : 0;
}

void report(benchmark::State& state, double ms, const char* floorName, double floorMs)
{
    state.SetIterationTime(ms / 1000);
    state.counters[floorName] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

void StartToMainWindowMapped(benchmark::State& state)
{
    for (auto _ : state) {
        const double program = startToMappedMs({staged("Zuvdex")});
        const double bare = startToMappedMs({BARE_WINDOW});
        if (program <= 0 || bare <= 0) return state.SkipWithError("a window did not show");
        report(state, program, "bare_window_ms", bare);
    }
}
BENCHMARK(StartToMainWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Starts);

// Start to the first page written, and the main window's mapping on the way.
struct FirstPage {
    double mappedMs = 0;
    double writtenMs = 0;
};

FirstPage startToFirstPage(const std::vector<std::string>& argv)
{
    const int64_t started = monotonicNs();
    auto program = start(argv, uniqueNamespace(), true);
    const int64_t mapped = waitMapped(program->pid(), MainWindowTitle);
    const int64_t written = waitForStamp(*program, "written ");
    if (!mapped || written <= 0) return {};
    return {msBetween(started, mapped), msBetween(started, written)};
}

void StartToFirstResultPage(benchmark::State& state)
{
    for (auto _ : state) {
        const FirstPage program = startToFirstPage({FIRST_PAGE});
        const FirstPage bare = startToFirstPage({BARE_WEBVIEW});
        if (program.writtenMs <= 0 || bare.writtenMs <= 0) return state.SkipWithError("no first page");
        report(state, program.writtenMs, "bare_view_ms", bare.writtenMs);
        state.counters["main_window_ms"] = program.mappedMs;
    }
}
BENCHMARK(StartToFirstResultPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Starts);

// The process tree's memory 5 s after the start (the first page long written), of the staged
// program and of the bare web view; the time reported is the program's start to its window.
void ProcessTreePssAfterFirstPage(benchmark::State& state)
{
    const auto settledPss = [](const std::vector<std::string>& argv) {
        const int64_t started = monotonicNs();
        auto program = start(argv, uniqueNamespace(), true);
        if (!waitMapped(program->pid(), MainWindowTitle)) return 0.0;
        std::this_thread::sleep_for(std::chrono::nanoseconds(started + 5'000'000'000 - monotonicNs()));
        return treePssMb(program->pid());
    };
    for (auto _ : state) {
        const double program = settledPss({staged("Zuvdex")});
        const double bare = settledPss({BARE_WEBVIEW});
        if (program <= 0 || bare <= 0) return state.SkipWithError("a window did not show");
        state.SetIterationTime(5);
        state.counters["pss_MB"] = program;
        state.counters["bare_view_pss_MB"] = bare;
    }
}
BENCHMARK(ProcessTreePssAfterFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Starts);

// With a first copy running, a second start shows only its notice box "提示" and ends.
void SecondStartToNoticeBox(benchmark::State& state)
{
    const std::string namespaceName = uniqueNamespace();
    auto first = start({staged("Zuvdex")}, namespaceName);
    if (!waitMapped(first->pid(), MainWindowTitle)) return state.SkipWithError("the first copy did not show");
    for (auto _ : state) {
        const int64_t started = monotonicNs();
        auto second = start({staged("Zuvdex")}, namespaceName);
        const int64_t shown = waitMapped(second->pid(), "提示");
        if (!shown) return state.SkipWithError("no notice box");
        const double bare = startToMappedMs({BARE_WINDOW});
        report(state, msBetween(started, shown), "bare_window_ms", bare);
    }
}
BENCHMARK(SecondStartToNoticeBox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Starts);

}  // namespace

int main(int argc, char** argv)
{
    setenv("ZUV_STAGE", ZUV_STAGE_DIR, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZUV_REGISTRY", (std::string(getenv("ZUV_STAGE")) + "/registry.reg").c_str(), 0);
    if (chdir(getenv("ZUV_STAGE")) != 0) return 2;  // the program's data files lie in its stage
    // Every program gets the same private runtime folder, as a desktop session gives one.
    testsupport::TempDir runtimeDir;
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().c_str(), 0);
    PrivateDesktop desktop;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
