// The canvas at device pixel ratios other than 1: the same drawing at the
// screen's resolution, where the scaled logical drawing puts it.
#include "toolkit/drawing/Canvas.h"
#include "toolkit/drawing/DevicePixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QSize kChart{400, 240};

QRgb Rgb(TColor color) {
    return ToQColor(color).rgb();
}

// The nine verticals and five horizontals of the chart's grid, 1 pixel wide.
void DrawGrid(TCanvas& canvas) {
    canvas.Pen.Width = 1;
    for (int x = 40; x < 400; x += 40) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, 240);
        if (x <= 200) {
            canvas.MoveTo(0, 240 - x);
            canvas.LineTo(400, 240 - x);
        }
    }
}

// A 2-pixel curve of 100 segments like a moment curve: steep and shallow parts.
void DrawCurve(TCanvas& canvas, TColor color) {
    canvas.Pen.Color = color;
    canvas.Pen.Width = 2;
    const auto y = [](int s) { return static_cast<int>(233 - 0.022 * (s - 20) * (s - 20)); };
    canvas.MoveTo(0, y(20));
    for (int s = 21; s <= 120; ++s) canvas.LineTo(4 * s - 80, y(s));
}

// Device pixels with no pixel of their own colour within `reach` device
// pixels in the logical bitmap stretched by nearest pixels: a drawing that
// drifts or lands elsewhere shows up here.
std::vector<QPoint> FarFromTheScaledBitmap(const TCanvas& canvas, int reach) {
    const QImage& device = canvas.DeviceBitmap();
    const QImage scaled = ResampleNearest(canvas.Bitmap(), device.size());
    std::vector<QPoint> far;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            const QRgb color = device.pixel(x, y);
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = scaled.valid(x + dx, y + dy) && scaled.pixel(x + dx, y + dy) == color;
            if (!near) far.emplace_back(x, y);
        }
    return far;
}

// How far from the stretched bitmap a device pixel may be: lines through
// pixel centres land exactly (none), a sloping line may differ by the
// logical line's rounding of half a logical pixel and its round tip.
int SlopeReach(double ratio) {
    return static_cast<int>(std::ceil(ratio / 2)) + 1;
}

std::set<QRgb> Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

// Inked device rows in one column (or columns in one row) as runs of pixels.
std::vector<int> RunLengths(const QImage& image, bool alongColumn, int at) {
    std::vector<int> runs;
    bool inRun = false;
    const int length = alongColumn ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
        const bool inked = (alongColumn ? image.pixel(at, i) : image.pixel(i, at)) != kWhite;
        if (inked && !inRun) runs.push_back(0);
        if (inked) ++runs.back();
        inRun = inked;
    }
    return runs;
}

struct RatioCase {
    double ratio;
    QSize deviceSize;
};

class CanvasAtRatio : public testing::TestWithParam<RatioCase> {
protected:
    CanvasAtRatio() { canvas_.SetDeviceRatio(GetParam().ratio); }

    double Ratio() const { return GetParam().ratio; }

    TCanvas canvas_{kChart, nullptr};
};

TEST_P(CanvasAtRatio, TheScreenGetsAWhiteBitmapOfTheScaledSizeBesideTheLogicalOne) {
    const QImage& device = canvas_.DeviceBitmap();
    EXPECT_EQ(device.size(), GetParam().deviceSize);
    EXPECT_DOUBLE_EQ(device.devicePixelRatio(), Ratio());
    EXPECT_EQ(Colours(device), std::set<QRgb>{kWhite});
    EXPECT_EQ(canvas_.Bitmap().size(), kChart);
    EXPECT_DOUBLE_EQ(canvas_.Bitmap().devicePixelRatio(), 1.0);
}

TEST_P(CanvasAtRatio, GridLinesAreEquallyWideAndSitWhereTheScaledGridIs) {
    DrawGrid(canvas_);
    const QImage& device = canvas_.DeviceBitmap();
    const int width = DevicePenWidth(1, Ratio());

    // A row between the top edge and the highest horizontal crosses every vertical.
    const std::vector<int> verticals = RunLengths(device, false, static_cast<int>(20 * Ratio()));
    EXPECT_EQ(verticals, std::vector<int>(9, width));
    const std::vector<int> horizontals = RunLengths(device, true, static_cast<int>(20 * Ratio()));
    EXPECT_EQ(horizontals, std::vector<int>(5, width));
    EXPECT_TRUE(FarFromTheScaledBitmap(canvas_, 1).empty());
}

TEST_P(CanvasAtRatio, ACurveIsDrawnAtDeviceResolutionInItsOwnColourOnly) {
    DrawGrid(canvas_);
    DrawCurve(canvas_, clRed);
    const QImage& device = canvas_.DeviceBitmap();
    EXPECT_EQ(Colours(device), (std::set<QRgb>{kWhite, Rgb(clBlack), Rgb(clRed)}));  // no smoothing
    const std::vector<QPoint> far = FarFromTheScaledBitmap(canvas_, SlopeReach(Ratio()));
    EXPECT_TRUE(far.empty()) << far.size() << " pixels, the first at " << far.front().x() << "," << far.front().y();
    // Not the logical bitmap blown up: its edges fall between the scaled pixels.
    EXPECT_NE(device, ResampleNearest(canvas_.Bitmap(), device.size()));
}

TEST_P(CanvasAtRatio, PenWidthsScaleAndWideEndsStayRound) {
    canvas_.Pen.Width = 2;
    canvas_.MoveTo(50, 100);
    canvas_.LineTo(150, 100);
    const QImage& device = canvas_.DeviceBitmap();
    const int width = DevicePenWidth(2, Ratio());
    EXPECT_EQ(RunLengths(device, true, static_cast<int>(100 * Ratio())), std::vector<int>{width});
    EXPECT_EQ(RunLengths(device, false, static_cast<int>(99.5 * Ratio())).size(), 1u);

    // The end column of the line is shorter than its body where a round tip fits.
    int lastColumn = 0;
    for (int x = 0; x < device.width(); ++x)
        if (!RunLengths(device, true, x).empty()) lastColumn = x;
    const std::vector<int> end = RunLengths(device, true, lastColumn);
    ASSERT_EQ(end.size(), 1u);
    if (width >= 4)
        EXPECT_LT(end[0], width);
    else
        EXPECT_LE(end[0], width);
    EXPECT_GE(lastColumn, static_cast<int>(150 * Ratio()));  // the end point is covered
}

TEST_P(CanvasAtRatio, LaterLinesCoverEarlierOnesPixelForPixel) {
    DrawCurve(canvas_, clRed);
    DrawCurve(canvas_, clGreen);
    EXPECT_EQ(Colours(canvas_.DeviceBitmap()), (std::set<QRgb>{kWhite, Rgb(clGreen)}));
}

TEST_P(CanvasAtRatio, ExtremeCoordinatesAreClippedToTheDeviceBitmap) {
    canvas_.MoveTo(5, INT_MIN);
    canvas_.LineTo(5, INT_MAX);
    canvas_.Pen.Width = 2;
    canvas_.MoveTo(INT_MAX, 7);
    canvas_.LineTo(INT_MIN, 7);
    const QImage& device = canvas_.DeviceBitmap();
    EXPECT_EQ(RunLengths(device, true, static_cast<int>(5.5 * Ratio())).size(), 1u);
    EXPECT_EQ(RunLengths(device, false, static_cast<int>(6.5 * Ratio())), std::vector<int>{device.width()});
    EXPECT_TRUE(FarFromTheScaledBitmap(canvas_, 1).empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasAtRatio,
                         testing::Values(RatioCase{1.25, {500, 300}}, RatioCase{1.5, {600, 360}},
                                         RatioCase{1.75, {700, 420}}, RatioCase{2.0, {800, 480}},
                                         RatioCase{3.0, {1200, 720}}),
                         [](const testing::TestParamInfo<RatioCase>& info) {
                             return "Ratio" + std::to_string(static_cast<int>(info.param.ratio * 100));
                         });

TEST(CanvasAtRatioTwo, AlongTheCurveAlignedTwoByTwoBlocksAreMixed) {
    TCanvas canvas(kChart, nullptr);
    canvas.SetDeviceRatio(2);
    DrawCurve(canvas, clBlue);
    const QImage& device = canvas.DeviceBitmap();
    int mixed = 0;
    for (int y = 0; y < device.height(); y += 2)
        for (int x = 0; x < device.width(); x += 2) {
            const QRgb first = device.pixel(x, y);
            mixed += device.pixel(x + 1, y) != first || device.pixel(x, y + 1) != first ||
                     device.pixel(x + 1, y + 1) != first;
        }
    // The logical bitmap blown up would have none; the curve's edges give hundreds.
    EXPECT_GT(mixed, 100);
}

TEST(CanvasRatioChange, KeepsWhatWasDrawnAndDrawsOnAtTheNewRatio) {
    TCanvas canvas(kChart, nullptr);
    DrawGrid(canvas);
    DrawCurve(canvas, clRed);
    const QImage drawnAtOne = canvas.Bitmap();
    EXPECT_EQ(&canvas.DeviceBitmap(), &canvas.Bitmap());

    // Earlier pixels are resampled into place, later lines are sharp.
    canvas.SetDeviceRatio(2);
    EXPECT_EQ(canvas.DeviceBitmap(), ResampleNearest(drawnAtOne, {800, 480}));
    canvas.Pen.Color = clGreen;
    canvas.MoveTo(0, 200);
    canvas.LineTo(399, 20);
    const QImage blownUp = ResampleNearest(canvas.Bitmap(), {800, 480});
    EXPECT_NE(canvas.DeviceBitmap(), blownUp);
    EXPECT_TRUE(FarFromTheScaledBitmap(canvas, SlopeReach(2)).empty());

    canvas.SetDeviceRatio(1.5);
    canvas.Pen.Color = clBlue;
    canvas.MoveTo(0, 0);
    canvas.LineTo(399, 239);
    EXPECT_EQ(canvas.DeviceBitmap().size(), QSize(600, 360));
    EXPECT_DOUBLE_EQ(canvas.DeviceBitmap().devicePixelRatio(), 1.5);
    EXPECT_TRUE(FarFromTheScaledBitmap(canvas, SlopeReach(2)).empty());
    EXPECT_EQ(Colours(canvas.DeviceBitmap()),
              (std::set<QRgb>{kWhite, Rgb(clBlack), Rgb(clRed), Rgb(clGreen), Rgb(clBlue)}));

    // Back at 1 the screen shows the logical bitmap, every line in it.
    canvas.SetDeviceRatio(1);
    EXPECT_EQ(&canvas.DeviceBitmap(), &canvas.Bitmap());
    EXPECT_EQ(canvas.Bitmap().pixel(200, 120), Rgb(clBlue));
}

TEST(DevicePenWidth, RoundsHalvesUpAndNeverVanishes) {
    struct Case {
        int logical;
        double ratio;
        int device;
    };
    const Case cases[] = {{1, 1.0, 1},  {2, 1.0, 2}, {1, 1.25, 1}, {2, 1.25, 3}, {1, 1.5, 2}, {2, 1.5, 3}, {1, 1.75, 2},
                          {2, 1.75, 4}, {1, 2.0, 2}, {2, 2.0, 4},  {1, 3.0, 3},  {2, 3.0, 6}, {0, 2.0, 2}, {1, 0.4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DevicePenWidth(c.logical, c.ratio), c.device) << c.logical << " at " << c.ratio;
}

}  // namespace
