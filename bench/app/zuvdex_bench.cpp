// Zuvdex on the sample installation: how long after the pointer comes to rest on a text the
// word window shows (the capture delay included), how long the program takes from its start
// to its main window on screen, and how long a corner search takes from the click to the list.
#include <benchmark/benchmark.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <map>
#include <sstream>

#include <testsupport.h>

#include "appsupport.h"
#include "formmain.h"
#include "x11/x11windows.h"

using namespace apptest;

namespace {

void PointerAtRestToWordWindowShown(benchmark::State& state)
{
    const GtkTextWindow text = showGtkText("我们学习汉字", 200, 850);
    const std::map<int, QPoint>& centres = text.centres;
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    form.show();
    processEventsUntil([] { return false; }, 2s);  // the web view's start-up
    auto* wordWindow = static_cast<QWidget*>(form.WordWindow);
    if (!wordWindow || centres.size() != 6 || !boxes.lines().empty()) {
        state.SkipWithError("the program did not start on the sample installation");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const QPoint point = centres.at(step % 6) + QPoint(step / 6 % 5, 0);
        ++step;
        QElapsedTimer clock;
        QCursor::setPos(point);
        clock.start();
        const bool shown = processEventsUntil([&] { return wordWindow->isVisible(); }, 5s);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown) {
            state.SkipWithError("no word window");
            break;
        }
        QCursor::setPos(point + QPoint(0, -300));
        processEventsUntil([&] { return !wordWindow->isVisible(); }, 3s);
    }
    state.counters["delay_ms"] = form.GetWord->delay();
}
BENCHMARK(PointerAtRestToWordWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void ProgramStartToMainWindowShown(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        ChildProcess::Options options;
        options.workDir = testsupport::stageDir();
        options.setEnv = {"ZUV_NAMESPACE=zuvdex-bench-" + std::to_string(getpid()) + "-" + std::to_string(run++),
                          "SDL_AUDIODRIVER=dummy"};
        options.captureOutput = false;
        QElapsedTimer clock;
        clock.start();
        ChildProcess program({testsupport::stageDir() + "/Zuvdex"}, options);
        const bool shown = waitFor([] { return x11::findTopLevelWindow("Zuvan码电子字典").has_value(); }, 30s);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        program.terminate();
        if (!shown) {
            state.SkipWithError("no main window");
            break;
        }
    }
}
BENCHMARK(ProgramStartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A one-corner search over the sample code book: from the click on the query image to the list
// filled, each iteration with another top-left shape.
void OneCornerSearchClickToListFilled(benchmark::State& state)
{
    auto application = makeApplication();
    testsupport::RecordedBoxes boxes;
    TFormMain form;
    form.show();
    processEventsUntil([] { return false; }, 2s);  // the web view's start-up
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
    return 0;
}
