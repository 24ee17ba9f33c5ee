// One calculation as Enter runs it, chart included, in-process on Qt's
// offscreen platform: its time, and the memory it keeps after many runs.
// QT_SCALE_FACTOR=2 runs it at a device pixel ratio of 2, where the chart is
// drawn at device resolution too; each result is labelled with its ratio.
#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "toolkit/drawing/Image.h"
#include "ui/Form1.h"
#include "ui/MomentChart.h"
#include "ui/Recalculate.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>

namespace {

// Resident set size in KiB, from the kernel's view of this process.
long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

long HeapBytesInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

void LabelWithRatio(benchmark::State& state) {
    state.SetLabel("ratio " + std::to_string(Form1->Image1->Canvas().DeviceRatio()).substr(0, 4));
}

void BM_Recalculate(benchmark::State& state) {
    for (auto _ : state) Recalculate();
    LabelWithRatio(state);
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMicrosecond);

// The chart's share of one calculation: grid only when the cycle comes round.
void BM_DrawMomentChart(benchmark::State& state) {
    Recalculate();  // the labels the crosses read
    for (auto _ : state) DrawMomentChart(11.5, 9.2);
    LabelWithRatio(state);
}
BENCHMARK(BM_DrawMomentChart)->Unit(benchmark::kMicrosecond);

// Memory after the first calculation against memory after 10,000 more.
void BM_MemoryAfterTenThousand(benchmark::State& state) {
    for (auto _ : state) {
        Recalculate();
        const long rssAfterFirst = ResidentKib();
        const long heapAfterFirst = HeapBytesInUse();
        for (int i = 0; i < 10'000; ++i) Recalculate();
        state.counters["rss_growth_kib"] = static_cast<double>(ResidentKib() - rssAfterFirst);
        state.counters["heap_growth_bytes"] = static_cast<double>(HeapBytesInUse() - heapAfterFirst);
    }
    LabelWithRatio(state);
}
BENCHMARK(BM_MemoryAfterTenThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ResetFloatEnvironment();
    DecimalMark = ',';
    QApplication application(argc, argv);
    Form1 = new TForm1(nullptr);  // design entries "11,5", "9,2", "50", "50"

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    delete Form1;
    return 0;
}
