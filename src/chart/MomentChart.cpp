#include "chart/MomentChart.h"

#include "chart/ChartCoordinate.h"
#include "chart/CurveColors.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"
#include "ui/Form1.h"

#include <cstdint>

namespace {

// The fixed scale of the chart, matching the axis captions around the image.
constexpr int kWidth = 400;
constexpr int kHeight = 240;
constexpr int kGridStep = 40;             // 10 km/h, 5 kpm
constexpr int kLastHorizontalGrid = 200;  // horizontals 40 to 200 pixels above the bottom
constexpr int kFirstSpeed = 20;           // km/h at the left edge
constexpr int kLastSpeed = 120;           // km/h at the right edge
constexpr int kPixelsPerKmh = 4;
constexpr int kPixelsPerKpm = 8;
constexpr int kCrossArm = 4;

// Extended precision throughout; truncated only once the row is complete.
long double MomentRow(long double moment) {
    return kHeight - moment * kPixelsPerKpm;
}

// Each vertical is followed by the horizontal as far above the bottom as the
// vertical stands right of the left edge, while such a horizontal is due; the
// pen keeps its colour, black after every finished chart.
void DrawGrid(TCanvas& canvas) {
    canvas.Pen.Width = 1;
    for (int x = kGridStep; x < kWidth; x += kGridStep) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, kHeight);
        if (x <= kLastHorizontalGrid) {
            canvas.MoveTo(0, kHeight - x);
            canvas.LineTo(kWidth, kHeight - x);
        }
    }
}

void DrawCurve(TCanvas& canvas, double area, double span) {
    auto row = [&](int speed) {
        return TruncateToPixel(MomentRow(PitchMoment(area, span, speed)));
    };
    canvas.MoveTo(0, row(kFirstSpeed));
    for (int speed = kFirstSpeed + 1; speed <= kLastSpeed; ++speed)
        canvas.LineTo((speed - kFirstSpeed) * kPixelsPerKmh, row(speed));
}

// Where a cross takes its centre from: the moment a result label shows and
// the speed an entry holds, times the entry's factor to km/h.
struct CrossSource {
    TLabel* TForm1::*momentLabel;
    TEdit* TForm1::*speedEntry;
    long double kmhPerUnit;  // 1 (exact) for a km/h entry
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

// Both texts are read again for every corner, the label's first; the offset
// is added before truncating, never after.
Pixel ReadCorner(const CrossSource& source, CrossCorner corner) {
    const long double moment = TextToNumber((Form1->*source.momentLabel)->Caption());
    const long double speed = TextToNumber((Form1->*source.speedEntry)->Text()) * source.kmhPerUnit;
    return {TruncateToPixel((speed - kFirstSpeed) * kPixelsPerKmh + corner.dx),
            TruncateToPixel(MomentRow(moment) + corner.dy)};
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

    canvas.Pen.Color = clBlack;
    DrawCross(canvas, {&TForm1::Label12, &TForm1::Edit3, 1.0L});
    DrawCross(canvas, {&TForm1::Label22, &TForm1::Edit4, kKmhPerMph});
}
