// One zoom step of an enlarged window on the offscreen platform: the step
// and the repaint that puts it on the screen, at factors up to the largest,
// in CPU time, and the process's peak memory while it zooms.
//
//   faxe-zoom-bench                      each factor on its own, repeated
//   faxe-zoom-bench --benchmark_filter=ZoomWalk
//                                        one walk from the fitted factor to the
//                                        largest, step by step: the costliest step
//
// The window is 1000 x 800; QT_SCALE_FACTOR=2 measures a scaled screen.

#include "BenchMain.h"
#include "BenchWindow.h"

#include "ViewMenus.h"
#include "ZoomWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A step at `factor` and back, alternately: every iteration is one step
// between `factor` and `factor` + 1, repainted.
void ZoomStep(benchmark::State& state, ZoomWindow& zoom, BenchCheck& check)
{
    const int factor = int(state.range(0));
    zoom.ZoomToFit();
    while (zoom.Scale() < factor)
        zoom.ZoomIn();
    while (zoom.Scale() > factor)
        zoom.ZoomOut();
    for (auto _ : state) {
        if (zoom.Scale() == factor)
            zoom.ZoomIn();
        else
            zoom.ZoomOut();
        zoom.repaint();
    }
    check.Expect(state, zoom.Scale() == factor || zoom.Scale() == factor + 1, "zoomed to the wrong factor");
    state.counters["peak_MB"] = PeakMegabytes();
}

// From the fitted factor to the largest, one step at a time, as a user
// holding Ctrl+plus does; the costliest step and the peak memory.
void ZoomWalk(benchmark::State& state, ZoomWindow& zoom, BenchCheck& check)
{
    double costliest = 0;
    int steps = 0;
    for (auto _ : state) {
        zoom.ZoomToFit();
        zoom.repaint();
        while (zoom.Scale() < ZoomWindow::MaxScale) {
            const double before = CpuSeconds();
            zoom.ZoomIn();
            zoom.repaint();
            costliest = std::max(costliest, CpuSeconds() - before);
            ++steps;
        }
    }
    check.Expect(state, zoom.Scale() == ZoomWindow::MaxScale, "did not reach the largest factor");
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.counters["costliest_step_ms"] = costliest * 1000;
    state.counters["peak_MB"] = PeakMegabytes();
}

} // namespace

int main(int argc, char** argv)
{
    if (!TakeBenchmarkArguments(argc, argv))
        return 2;
    const BenchWindow window(argc, argv);
    ZoomWindow* zoom = window.Form().findChild<ViewMenus*>()->Enlarge(3);
    zoom->resize(1000, 800);
    zoom->show();
    QApplication::processEvents();

    BenchCheck check;
    benchmark::RegisterBenchmark("ZoomStep", [zoom, &check](benchmark::State& state) { ZoomStep(state, *zoom, check); })
        ->Arg(1)
        ->Arg(4)
        ->Arg(16)
        ->Arg(32)
        ->Arg(ZoomWindow::MaxScale - 1)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ZoomWalk", [zoom, &check](benchmark::State& state) { ZoomWalk(state, *zoom, check); })
        ->Iterations(1)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);

    return RunBenchmarks(check);
}
