// Speed of the moment model, with the C library's conversions as baselines.

#include "core/CheckedArithmetic.h"
#include "model/DecimalMark.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// The moments of the default wing at the window's speeds, in kpm and Nm, as
// a result label receives them.
std::vector<double> TypicalMoments() {
    std::vector<double> moments;
    for (double speed : {40.0, 60.0, 80.0, 100.0, 50.0, 80.467}) {
        const Extended kpm = PitchMoment(11.5, 9.2, speed);
        moments.push_back(RoundToDouble(kpm));
        moments.push_back(RoundToDouble(kpm * kNewtonMetresPerKpm));
    }
    return moments;
}

// What the entries and the result labels hold.
const std::vector<std::string> kTypicalTexts = {
    "11,5", "9,2", "50", "80", "0,831886574074074", "13,4660351604999", "132,101804924504", " 1,5E3 ",
};

std::vector<std::string> WithPoint(std::vector<std::string> texts) {
    for (std::string& text : texts)
        for (char& c : text)
            if (c == ',') c = '.';
    return texts;
}

void BM_NumberToText(benchmark::State& state) {
    DecimalMark = ',';
    const std::vector<double> moments = TypicalMoments();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberToText(moments[i]));
        if (++i == moments.size()) i = 0;
    }
}
BENCHMARK(BM_NumberToText);

// Baseline: the C library's 15-digit formatting (which follows the process locale).
void BM_SnprintfBaseline(benchmark::State& state) {
    const std::vector<double> moments = TypicalMoments();
    std::size_t i = 0;
    for (auto _ : state) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", moments[i]);
        benchmark::DoNotOptimize(std::string(text));
        if (++i == moments.size()) i = 0;
    }
}
BENCHMARK(BM_SnprintfBaseline);

void BM_TextToNumber(benchmark::State& state) {
    DecimalMark = ',';
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToNumber(kTypicalTexts[i]));
        if (++i == kTypicalTexts.size()) i = 0;
    }
}
BENCHMARK(BM_TextToNumber);

// Baseline: the C library's reader on the same texts with a full stop.
void BM_StrtoldBaseline(benchmark::State& state) {
    const std::vector<std::string> texts = WithPoint(kTypicalTexts);
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strtold_l(texts[i].c_str(), nullptr, c));
        if (++i == texts.size()) i = 0;
    }
}
BENCHMARK(BM_StrtoldBaseline);

// One megabyte texts: a number behind leading zeros, a number between
// blanks, and a text that is not a number (whose message quotes it whole).
void BM_TextToNumberMegabyte(benchmark::State& state) {
    DecimalMark = ',';
    const std::size_t size = 1 << 20;
    std::string text;
    switch (state.range(0)) {
    case 0:
        text = std::string(size, '0') + "3,25";
        break;
    case 1:
        text = std::string(size / 2, ' ') + "3,25" + std::string(size / 2, ' ');
        break;
    default:
        text = "3," + std::string(size, '7');
        break;
    }
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(TextToNumber(text));
        } catch (const std::exception& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TextToNumberMegabyte)
    ->ArgName("leading_zeros|blanks|not_a_number")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

void BM_PitchMoment(benchmark::State& state) {
    const double speeds[] = {20, 40, 60, 80, 100, 120, 80.467, 55};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PitchMoment(11.5, 9.2, speeds[i]));
        if (++i == std::size(speeds)) i = 0;
    }
}
BENCHMARK(BM_PitchMoment);

}  // namespace
