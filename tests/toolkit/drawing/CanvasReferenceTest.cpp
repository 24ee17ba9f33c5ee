// The canvas's lines against the plainest drawing of the same rule: the whole
// round tip stamped at every point of the line, one pixel at a time, on
// bitmaps small enough that most lines leave them at some edge, and lines
// from anywhere in the 32-bit plane.
#include "toolkit/drawing/Canvas.h"
#include "toolkit/drawing/DevicePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

__extension__ using Int128 = __int128;

std::int64_t FloorDiv(Int128 numerator, Int128 denominator) {
    Int128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) --quotient;
    return static_cast<std::int64_t>(quotient);
}

bool InTip(int dx, int dy, int width) {
    const double centre = width % 2 == 0 ? 0.5 : 0.0;
    const double ox = dx + centre;
    const double oy = dy + centre;
    return ox * ox + oy * oy <= width * width / 4.0;
}

// One point per step along the longer axis, the point of step i at
// round(i × minor / steps) across with halves upwards; the tip stamped whole
// at each. A 1-pixel line leaves out its end point. Points more than a tip
// away from the image along the longer axis are skipped unvisited, so a line
// from far away costs no more than one across the image.
void StampLine(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width,
               bool withEnd, QRgb color) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const std::int64_t steps = std::llabs(major);
    const std::int64_t start = alongX ? x0 : y0;
    const std::int64_t length = alongX ? image.width() : image.height();
    const std::int64_t toLow = start + width;  // steps until the point is within a tip of 0
    const std::int64_t toHigh = length - 1 + width - start;
    const std::int64_t first = std::max<std::int64_t>(0, major < 0 ? -toHigh : -toLow);
    const std::int64_t last = std::min(steps, major < 0 ? toLow : toHigh);
    std::vector<QPoint> tip;
    for (int ty = -width; ty <= width; ++ty)
        for (int tx = -width; tx <= width; ++tx)
            if (InTip(tx, ty, width)) tip.emplace_back(tx, ty);
    for (std::int64_t i = first; i <= last; ++i) {
        if (i == steps && !withEnd) break;
        const std::int64_t along = (major < 0 ? -i : i);
        const std::int64_t across = steps == 0 ? 0 : FloorDiv(Int128{2} * i * minor + steps, Int128{2} * steps);
        const std::int64_t px = x0 + (alongX ? along : across);
        const std::int64_t py = y0 + (alongX ? across : along);
        if (px < -width || py < -width || px > image.width() + width || py > image.height() + width) continue;
        for (const QPoint offset : tip) {
            const QPoint pixel(static_cast<int>(px) + offset.x(), static_cast<int>(py) + offset.y());
            if (image.valid(pixel)) image.setPixel(pixel, color);
        }
    }
}

// The device bitmap a logical line gives at a ratio: the same rule at the
// screen's resolution, from the device places of the line's ends.
void StampDeviceLine(QImage& device, double ratio, QPoint from, QPoint to, int width, QRgb color) {
    const int deviceWidth = DevicePenWidth(width, ratio);
    const auto anchor = [&](int at) { return DeviceTipAnchor(at, width, deviceWidth, ratio); };
    StampLine(device, anchor(from.x()), anchor(from.y()), anchor(to.x()), anchor(to.y()), deviceWidth, width > 1,
              color);
}

struct Ratio {
    double value;
    QSize logicalSize;
};

class CanvasAgainstStamping : public testing::TestWithParam<Ratio> {};

// Random moves, lines, widths 1 to 6 and colours; after every line both the
// logical bitmap and the one the screen gets hold exactly the stamped pixels.
TEST_P(CanvasAgainstStamping, EveryLineMatchesTheTipStampedAtEachPoint) {
    const Ratio ratio = GetParam();
    TCanvas canvas(ratio.logicalSize, nullptr);
    canvas.SetDeviceRatio(ratio.value);
    QImage logical(ratio.logicalSize, QImage::Format_RGB32);
    logical.fill(Qt::white);
    QImage device = canvas.DeviceBitmap().copy();

    std::mt19937 random(20261215);
    const auto coordinate = [&](int length) { return std::uniform_int_distribution<int>(-12, length + 12)(random); };
    int penX = 0;
    int penY = 0;
    for (int operation = 0; operation < 3000; ++operation) {
        const int choice = std::uniform_int_distribution<int>(0, 9)(random);
        if (choice == 0) {
            penX = coordinate(ratio.logicalSize.width());
            penY = coordinate(ratio.logicalSize.height());
            canvas.MoveTo(penX, penY);
            continue;
        }
        if (choice == 1) canvas.Pen.Width = std::uniform_int_distribution<int>(1, 6)(random);
        if (choice == 2) canvas.Pen.Color = static_cast<TColor>(random() & 0xFFFFFF);
        // Short lines as in a curve, long ones across the bitmap and beyond it.
        int x = coordinate(ratio.logicalSize.width());
        int y = coordinate(ratio.logicalSize.height());
        if (choice >= 6) {
            x = penX + std::uniform_int_distribution<int>(-3, 3)(random);
            y = penY + std::uniform_int_distribution<int>(-3, 3)(random);
        }
        const int width = canvas.Pen.Width;
        const QRgb color = ToQColor(canvas.Pen.Color).rgb();
        StampLine(logical, penX, penY, x, y, width, width > 1, color);
        if (ratio.value != 1.0) StampDeviceLine(device, ratio.value, {penX, penY}, {x, y}, width, color);
        canvas.LineTo(x, y);
        const std::string line = "line " + std::to_string(operation) + " from (" + std::to_string(penX) + ", " +
                                 std::to_string(penY) + ") to (" + std::to_string(x) + ", " + std::to_string(y) +
                                 ") width " + std::to_string(width);
        ASSERT_EQ(canvas.Bitmap(), logical) << line;
        if (ratio.value != 1.0) {
            ASSERT_EQ(canvas.DeviceBitmap().convertToFormat(QImage::Format_RGB32), device) << line;
        }
        penX = x;
        penY = y;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, CanvasAgainstStamping,
                         testing::Values(Ratio{1.0, {23, 17}}, Ratio{1.0, {40, 9}}, Ratio{1.5, {23, 17}},
                                         Ratio{2.0, {17, 23}}, Ratio{1.1, {23, 17}}, Ratio{3.0, {9, 7}}),
                         [](const testing::TestParamInfo<Ratio>& info) {
                             const Ratio& ratio = info.param;
                             return "Ratio" + std::to_string(static_cast<int>(ratio.value * 100)) + "Percent" +
                                    std::to_string(ratio.logicalSize.width()) + "x" +
                                    std::to_string(ratio.logicalSize.height());
                         });

// Lines between points anywhere in the 32-bit plane, drawn as one path: the
// ends at the limits of int, far outside on every side, and crossing the
// bitmap from far away. Each must give at every ratio what the rule gives
// for the same line at the screen's resolution, and nothing else.
struct ExtremePath {
    const char* name;
    std::vector<QPoint> points;
};

const ExtremePath kExtremePaths[] = {
    {"a curve that leaves through the top to the lowest int",
     {{0, 233}, {4, INT_MIN}, {8, INT_MIN}, {12, INT_MIN}, {400, INT_MIN}}},
    {"a curve that leaves through the bottom to the highest int",
     {{0, 7}, {4, INT_MAX}, {8, INT_MAX}, {400, INT_MAX}, {396, 231}}},
    {"rows at both limits", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}},
    {"columns at both limits", {{INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}}},
    {"both diagonals of the whole plane",
     {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}}},
    {"a row and a column through the bitmap from end to end", {{5, INT_MIN}, {5, INT_MAX}, {INT_MAX, 7}, {INT_MIN, 7}}},
    {"the edge rows and columns from end to end",
     {{INT_MIN, 0}, {INT_MAX, 0}, {INT_MAX, 239}, {INT_MIN, 239}, {INT_MIN, 240}, {INT_MAX, 240}}},
    {"edge columns from end to end", {{0, INT_MIN}, {0, INT_MAX}, {399, INT_MAX}, {399, INT_MIN}, {400, INT_MIN}}},
    {"a slope through the middle from a billion pixels away",
     {{-1000000000, -600000000}, {1000000400, 600000240}, {-999999600, -599999760}}},
    {"a shallow line from the left limit to the middle", {{INT_MIN, 100}, {200, 120}, {INT_MAX, 140}}},
    {"a steep line from a far corner into the bitmap and out", {{INT_MAX, INT_MIN}, {200, 120}, {201, INT_MAX}}},
    {"a diagonal through the top-left corner", {{-1000000000, 1000000000}, {1000000000, -1000000000}}},
    {"a diagonal through the bottom-right corner",
     {{399 - 2000000000, 239 + 2000000000}, {399 + 2000000000, 239 - 2000000000}}},
    {"near misses just outside each edge",
     {{INT_MIN, -2},
      {INT_MAX, -2},
      {402, INT_MIN},
      {402, INT_MAX},
      {INT_MAX, 242},
      {INT_MIN, 242},
      {-3, INT_MAX},
      {-3, INT_MIN}}},
    {"far outside without crossing", {{-1000000000, 500}, {-500000000, INT_MAX}, {INT_MAX, INT_MAX - 1}}},
    {"points that go nowhere, far away", {{INT_MAX, 100}, {INT_MAX, 100}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}}},
};

class ExtremeLines : public testing::TestWithParam<std::tuple<double, int>> {};

TEST_P(ExtremeLines, DrawWhatTheRuleGivesAtTheScreensResolution) {
    const auto [ratio, width] = GetParam();
    const QSize chart(400, 240);
    const QRgb color = qRgb(0x80, 0x00, 0x80);
    TCanvas canvas(chart, nullptr);
    canvas.SetDeviceRatio(ratio);
    canvas.Pen.Width = width;
    canvas.Pen.Color = 0x800080;
    QImage logical(chart, QImage::Format_RGB32);
    logical.fill(Qt::white);
    QImage device = canvas.DeviceBitmap().convertToFormat(QImage::Format_RGB32);
    // One after the other on one canvas, as a chart draws them.
    for (const ExtremePath& path : kExtremePaths) {
        canvas.MoveTo(path.points.front().x(), path.points.front().y());
        for (std::size_t i = 1; i < path.points.size(); ++i) {
            const QPoint from = path.points[i - 1];
            const QPoint to = path.points[i];
            canvas.LineTo(to.x(), to.y());
            StampLine(logical, from.x(), from.y(), to.x(), to.y(), width, width > 1, color);
            StampDeviceLine(device, ratio, from, to, width, color);
        }
        ASSERT_EQ(canvas.Bitmap(), logical) << path.name;
        ASSERT_EQ(canvas.DeviceBitmap().convertToFormat(QImage::Format_RGB32), device) << path.name;
    }
}

INSTANTIATE_TEST_SUITE_P(RatiosAndPens, ExtremeLines,
                         testing::Combine(testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 3.0), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<std::tuple<double, int>>& info) {
                             return "Ratio" + std::to_string(static_cast<int>(std::get<0>(info.param) * 100)) + "Pen" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A path that goes on across a change of the ratio, from a point far outside:
// what was drawn is resampled, and the next line starts from its logical
// point placed anew at the new ratio.
TEST(ExtremeLinesAcrossARatioChange, GoOnFromTheLogicalPointAtTheNewRatio) {
    struct Change {
        double from;
        double to;
    };
    const QSize chart(400, 240);
    const QRgb color = qRgb(0x00, 0x80, 0x00);
    for (const Change change : {Change{1.0, 1.5}, Change{1.5, 2.0}, Change{2.0, 1.25}, Change{3.0, 1.75}}) {
        TCanvas canvas(chart, nullptr);
        canvas.SetDeviceRatio(change.from);
        canvas.Pen.Width = 2;
        canvas.Pen.Color = 0x008000;
        canvas.MoveTo(0, 233);
        canvas.LineTo(4, INT_MIN);
        const QImage before = canvas.DeviceBitmap().convertToFormat(QImage::Format_RGB32);

        canvas.SetDeviceRatio(change.to);
        QImage device = ResampleNearest(before, DeviceSize(chart, change.to));
        canvas.LineTo(8, 120);
        canvas.LineTo(400, INT_MAX);
        StampDeviceLine(device, change.to, {4, INT_MIN}, {8, 120}, 2, color);
        StampDeviceLine(device, change.to, {8, 120}, {400, INT_MAX}, 2, color);
        EXPECT_EQ(canvas.DeviceBitmap().convertToFormat(QImage::Format_RGB32), device)
            << change.from << " to " << change.to;
    }
}

// Where the device position is worked out in doubles, it is the position the
// extended format gives: the ratios of everyday scales, positions near every
// pixel and near the ends of 32 bits, both tip centres.
TEST(DeviceTipAnchor, AgreesWithTheExtendedFormatAtEverydayRatios) {
    std::vector<std::int64_t> positions;
    for (std::int64_t p = -300; p <= 300; ++p) positions.push_back(p);
    for (const std::int64_t p :
         {std::int64_t{INT32_MIN}, std::int64_t{INT32_MIN} + 1, std::int64_t{INT32_MAX} - 1, std::int64_t{INT32_MAX}})
        positions.push_back(p);
    for (const double ratio : {1.25, 1.5, 1.75, 2.0, 2.25, 3.0, 0.75})
        for (const int logicalWidth : {1, 2, 3, 4})
            for (const std::int64_t position : positions) {
                const int deviceWidth = DevicePenWidth(logicalWidth, ratio);
                const long double centre = logicalWidth % 2 != 0 ? 0.5L : 0.0L;
                const long double corner = deviceWidth % 2 == 0 ? 0.5L : 0.0L;
                const auto expected = static_cast<std::int64_t>(
                    std::floor((static_cast<long double>(position) + centre) * ratio + corner));
                EXPECT_EQ(DeviceTipAnchor(position, logicalWidth, deviceWidth, ratio), expected)
                    << position << " width " << logicalWidth << " at " << ratio;
            }
}

}  // namespace
