// A 2-pixel line into the chart's bitmap from a point further and further
// outside, at ratio 1 and at device resolution: its time, and the heap it
// keeps after many such lines. Both stay flat however far the point lies.
#include "toolkit/drawing/Canvas.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>
#include <string>

namespace {

long HeapBytesInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

// Arguments: the distance above the bitmap, and the device ratio in percent.
void BM_LineFromFarAbove(benchmark::State& state) {
    const auto distance = static_cast<int>(state.range(0));
    const double ratio = static_cast<double>(state.range(1)) / 100;
    TCanvas canvas({400, 240}, nullptr);
    canvas.SetDeviceRatio(ratio);
    canvas.Pen.Width = 2;
    canvas.MoveTo(0, 120);
    canvas.LineTo(4, -distance);  // the first line sizes what the canvas keeps
    const long heapBefore = HeapBytesInUse();
    int x = 4;
    for (auto _ : state) {
        x = x == 396 ? 4 : x + 4;
        canvas.MoveTo(x, 120);
        canvas.LineTo(x + 4, -distance);
    }
    state.counters["heap_growth_bytes"] = static_cast<double>(HeapBytesInUse() - heapBefore);
    state.SetLabel("ratio " + std::to_string(ratio).substr(0, 4));
}
BENCHMARK(BM_LineFromFarAbove)
    ->ArgsProduct({{100, 100'000, 100'000'000, INT_MAX}, {100, 150, 200, 300}})
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
