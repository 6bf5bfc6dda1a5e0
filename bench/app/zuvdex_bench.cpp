// Zuvdex on the sample installation: how long after the pointer comes to rest on a text the
// word window shows (the capture delay included), in a GTK window and on a page in Firefox, how
// much CPU time it takes while it idles with capture on, and how long a corner search takes from
// the click to the list. Its start is measured in startup_bench.cpp.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string_view>

#include <testsupport.h>

#include "appsupport.h"
#include "browser.h"
#include "formmain.h"

using namespace apptest;

namespace {

// The program on the sample installation, started once for the benchmarks that run inside it,
// with the GTK text window below its main window and, started after it, Firefox above it, both
// showing the same text.
struct SampleProgram {
    GtkTextWindow text = showGtkText("我们学习汉字", 200, 850);
    std::unique_ptr<QApplication> application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    std::unique_ptr<BrowserPage> browser;

    SampleProgram()
    {
        form.show();
        processEventsUntil([] { return false; }, 2s);  // the web view's start-up
        browser = std::make_unique<BrowserPage>(firefoxEsr(1000, 600), measuredPage("<p data-measured>我们学习汉字</p>"));
    }
    QWidget* wordWindow() const { return static_cast<QWidget*>(form.WordWindow); }
    bool ready() const { return wordWindow() && boxes.lines().empty(); }
};

std::unique_ptr<SampleProgram> startedProgram;  // ends before the private desktop

SampleProgram& sampleProgram()
{
    if (!startedProgram) startedProgram = std::make_unique<SampleProgram>();
    return *startedProgram;
}

void pointAt(QPoint point) { movePointer(point.x(), point.y()); }

// The bare desktop, where no window lies: the word window hides when the pointer goes there.
const QPoint Away(1270, 1015);

enum class TextProgram { Gtk, Firefox };

// Where the characters of 我们学习汉字 lie in the program that shows them.
const std::map<int, QPoint>& characterCentres(const SampleProgram& program, TextProgram shown)
{
    return shown == TextProgram::Gtk ? program.text.centres : program.browser->centres();
}

void PointerAtRestToWordWindowShown(benchmark::State& state, TextProgram shown)
{
    SampleProgram& program = sampleProgram();
    const std::map<int, QPoint>& centres = characterCentres(program, shown);
    if (!program.ready() || centres.size() != 6) {
        state.SkipWithError("the program did not start on the sample installation beside the text");
        return;
    }
    QWidget* wordWindow = program.wordWindow();
    // The first rest on a page that the browser has just opened waits while it fills in its
    // layout: the timed rests come after an untimed one, at a point of its own (the word window
    // ignores a rest where it last showed).
    pointAt(centres.at(0) + QPoint(0, 2));
    processEventsUntil([&] { return wordWindow->isVisible(); }, 5s);
    pointAt(Away);
    processEventsUntil([&] { return !wordWindow->isVisible(); }, 3s);
    int step = 0;
    for (auto _ : state) {
        const QPoint point = centres.at(step % 6) + QPoint(step / 6 % 5, 0);
        ++step;
        QElapsedTimer clock;
        pointAt(point);
        clock.start();
        const bool shown = processEventsUntil([&] { return wordWindow->isVisible(); }, 5s);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown) {
            state.SkipWithError("no word window");
            break;
        }
        pointAt(Away);
        processEventsUntil([&] { return !wordWindow->isVisible(); }, 3s);
    }
    state.counters["delay_ms"] = program.form.GetWord->delay();
}
BENCHMARK_CAPTURE(PointerAtRestToWordWindowShown, gtk, TextProgram::Gtk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(PointerAtRestToWordWindowShown, firefox, TextProgram::Firefox)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The program idles with capture on (the pointer resting on the bare desktop): the CPU time
// that all its threads take in 30 s.
void IdleCpuTimeWithCaptureOn(benchmark::State& state)
{
    SampleProgram& program = sampleProgram();
    if (!program.ready() || !program.form.GetWord->capturing()) {
        state.SkipWithError("the program did not start with capture on");
        return;
    }
    pointAt(Away);
    processEventsUntil([] { return false; }, 1s);
    for (auto _ : state) {
        const double before = processCpuSeconds();
        QEventLoop idle;
        QTimer::singleShot(30s, &idle, &QEventLoop::quit);
        idle.exec();
        const double spent = processCpuSeconds() - before;
        state.SetIterationTime(spent);
        state.counters["cpu_s_in_30s"] = spent;
    }
}
BENCHMARK(IdleCpuTimeWithCaptureOn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A one-corner search over the sample code book: from the click on the query image to the list
// filled, each iteration with another top-left shape.
void OneCornerSearchClickToListFilled(benchmark::State& state)
{
    TFormMain& form = sampleProgram().form;
    QTest::mouseClick(form.Image2, Qt::LeftButton);
    if (!form.Kodrin.FindHz || !form.Panel2->isVisible()) {
        state.SkipWithError("the program did not start on the sample installation");
        return;
    }
    int shape = 0;
    int64_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(form.Image6, Qt::LeftButton);
        while (form.ComboBoxBM1->currentIndex() < 1 + shape % 10) QTest::keyClick(form.ComboBoxBM1, Qt::Key_Down);
        ++shape;
        state.ResumeTiming();
        QTest::mouseClick(form.Image5, Qt::LeftButton);
        listed += form.ListView1->count();
    }
    if (listed == 0) state.SkipWithError("nothing was listed");
    state.counters["listed"] = benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OneCornerSearchClickToListFilled)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv)
{
    setenv("ZUV_STAGE", ZUV_STAGE_DIR, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZUV_REGISTRY", (std::string(getenv("ZUV_STAGE")) + "/registry.reg").c_str(), 0);
    if (chdir(getenv("ZUV_STAGE")) != 0) return 2;  // the program's data files lie in its stage
    PrivateDesktop desktop;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    startedProgram.reset();
    return 0;
}
