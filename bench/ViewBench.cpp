// Redrawing the six share views on the offscreen platform: the drawing
// itself (CryptFaxeShow) and the drawing together with the repaint that puts
// the pictures on the screen.

#include "BenchMain.h"
#include "BenchWindow.h"

#include "ShareView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <utility>

namespace {

// The cast comes first so that the whole product is computed in 64 bits.
constexpr std::int64_t ViewCells = std::int64_t(FaxCount) * MaxPixelCols * MaxPixelRows;

// The order is what ties views to shares: the view at index i shows share i + 1.
std::array<TShareView*, FaxCount> ViewsOf(TFaxForm& form)
{
    return {form.Fax1ShowImage, form.Fax2ShowImage, form.Fax3ShowImage,
            form.Fax4ShowImage, form.Fax5ShowImage, form.Fax6ShowImage};
}

// Every view shows its share pixel for pixel, black where the share is.
bool ViewsShowShares(TFaxForm& form, const SampleSet& set)
{
    // The size is compared first, so the pixel loops stay inside the picture. Each pixel must
    // agree both ways: black where the share is set, and any other colour where it is not.
    const auto views = ViewsOf(form);
    for (int share = 1; share <= FaxCount; ++share) {
        const QImage& picture = views[std::size_t(share - 1)]->Picture();
        if (picture.width() != MaxPixelCols || picture.height() != MaxPixelRows)
            return false;
        for (int x = 0; x < MaxPixelCols; ++x)
            for (int y = 0; y < MaxPixelRows; ++y)
                if ((picture.pixel(x, y) == qRgb(0, 0, 0)) != set.Shares[share](x, y))
                    return false;
    }
    return true;
}

void CryptFaxeShowOnly(benchmark::State& state, TFaxForm& form, const SampleSet& set, BenchCheck& check)
{
    for (auto _ : state) {
        form.CryptFaxeShow();
        // Forces pending writes to memory to count as seen, so that the compiler can't drop or
        // merge the drawing of successive rounds.
        benchmark::ClobberMemory();
    }
    // Checked once after the loop, which keeps the slow comparison of every pixel out of the
    // measured time.
    check.Expect(state, ViewsShowShares(form, set), "views drawn wrongly");
    // kIsRate divides the total by the elapsed time, so the figure reads as cells per second over
    // all six views.
    state.counters["cells"] = benchmark::Counter(double(state.iterations() * ViewCells), benchmark::Counter::kIsRate);
}

void CryptFaxeShowRepainted(benchmark::State& state, TFaxForm& form, const SampleSet& set, BenchCheck& check)
{
    const auto views = ViewsOf(form);
    for (auto _ : state) {
        form.CryptFaxeShow();
        // repaint() paints before it returns. update() would only queue the painting, and it would
        // then fall outside the loop.
        for (TShareView* view : views)
            view->repaint();
    }
    check.Expect(state, ViewsShowShares(form, set), "views drawn wrongly");
    state.counters["cells"] = benchmark::Counter(double(state.iterations() * ViewCells), benchmark::Counter::kIsRate);
}

using ViewBenchmark = void (*)(benchmark::State&, TFaxForm&, const SampleSet&, BenchCheck&);

} // namespace

int main(int argc, char** argv)
{
    if (!TakeBenchmarkArguments(argc, argv))
        return 2;
    const BenchWindow window(argc, argv);
    // Delivers the events left over from showing the window, so that they are not charged to the
    // first benchmark.
    QApplication::processEvents();

    BenchCheck check;
    const std::pair<const char*, ViewBenchmark> cases[] = {
        {"CryptFaxeShow/draw", CryptFaxeShowOnly},
        {"CryptFaxeShow/draw+repaint", CryptFaxeShowRepainted},
    };
    for (const auto& entry : cases) {
        const auto run = entry.second;
        // The function pointer is copied, while the window and `check` are held by reference; both
        // live in main until RunBenchmarks has returned.
        benchmark::RegisterBenchmark(entry.first, [&window, &check, run](benchmark::State& state) {
            run(state, window.Form(), window.Folder().Set(), check);
        })->Unit(benchmark::kMicrosecond);
    }

    return RunBenchmarks(check);
}
