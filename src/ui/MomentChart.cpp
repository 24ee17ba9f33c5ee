#include "ui/MomentChart.h"

#include "chart/ChartCoordinate.h"
#include "chart/CurveColors.h"
#include "core/CheckedArithmetic.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"
#include "toolkit/accessibility/Accessibility.h"
#include "ui/ChartDescription.h"
#include "ui/EntryNumber.h"
#include "ui/Form1.h"
#include "ui/ResultLabels.h"

#include <cstdint>

namespace {

constexpr int kGridStep = 40;             // 10 km/h, 5 kpm
constexpr int kLastHorizontalGrid = 200;  // horizontals 40 to 200 pixels above the bottom
constexpr int kCrossArm = 4;

// Each vertical is followed by the horizontal as far above the bottom as the
// vertical stands right of the left edge, while such a horizontal is due; the
// pen keeps its colour, black after every finished chart.
void DrawGrid(TCanvas& canvas) {
    canvas.Pen.Width = 1;
    for (int x = kGridStep; x < kChartWidth; x += kGridStep) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, kChartHeight);
        if (x <= kLastHorizontalGrid) {
            canvas.MoveTo(0, kChartHeight - x);
            canvas.LineTo(kChartWidth, kChartHeight - x);
        }
    }
}

void DrawCurve(TCanvas& canvas, double area, double span) {
    auto row = [&](int speed) { return TruncateToPixel(MomentRow(PitchMoment(area, span, speed))); };
    canvas.MoveTo(0, row(kChartFirstSpeed));
    for (int speed = kChartFirstSpeed + 1; speed <= kChartLastSpeed; ++speed)
        canvas.LineTo((speed - kChartFirstSpeed) * kChartPixelsPerKmh, row(speed));
}

// Where a cross takes its centre from: the moment a result label shows and
// the speed an entry holds, times the entry's factor to km/h.
struct CrossSource {
    TLabel* TForm1::*momentLabel;
    TEdit* TForm1::*speedEntry;
    Extended kmhPerUnit;  // 1 (exact) for a km/h entry
};

// One end of a stroke of a cross, as its offset from the centre.
struct CrossCorner {
    int dx;
    int dy;
};

struct Pixel {
    std::int32_t x;
    std::int32_t y;
};

// Both texts are read again for every corner. The row comes first, from the
// label, then the column, from the entry, so a caption that overflows stops
// the corner before the entry is read. The offset is added before
// truncating, never after.
Pixel ReadCorner(const CrossSource& source, CrossCorner corner) {
    const Extended moment = TextToNumber((Form1->*source.momentLabel)->Caption());
    const std::int32_t y = TruncateToPixel(CheckedAdd(MomentRow(moment), corner.dy));
    const Extended speed = CheckedMultiply(EntryNumber(*(Form1->*source.speedEntry)), source.kmhPerUnit);
    const std::int32_t x = TruncateToPixel(CheckedAdd(SpeedColumn(speed), corner.dx));
    return {x, y};
}

void DrawCross(TCanvas& canvas, const CrossSource& source) {
    // Horizontal stroke, then vertical stroke.
    constexpr CrossCorner kStrokes[2][2] = {
        {{-kCrossArm, 0}, {+kCrossArm, 0}},
        {{0, -kCrossArm}, {0, +kCrossArm}},
    };
    for (const auto& stroke : kStrokes) {
        const Pixel from = ReadCorner(source, stroke[0]);
        canvas.MoveTo(from.x, from.y);
        const Pixel to = ReadCorner(source, stroke[1]);
        canvas.LineTo(to.x, to.y);
    }
}

}  // namespace

void DrawMomentChart(double area, double span) {
    TCanvas& canvas = Form1->Image1->Canvas();
    if (CurveColorIndex == 0) DrawGrid(canvas);

    canvas.Pen.Color = NextCurveColor();
    canvas.Pen.Width = 2;
    DrawCurve(canvas, area, span);
    // Before the crosses, which can fail: the curve is on the chart by then.
    SetAccessibleDescription(*Form1->Image1, ChartDescription(++Form1->CurvesDrawn, canvas.Pen.Color));

    canvas.Pen.Color = clBlack;
    for (const SpeedEntry& entry : kSpeedEntries)
        DrawCross(canvas, {ResultLabelAt(entry.speed, MomentUnit::Kpm), entry.entry, entry.kmhPerUnit});
}
