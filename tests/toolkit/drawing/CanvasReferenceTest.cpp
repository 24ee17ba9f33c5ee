// The canvas's lines against the plainest drawing of the same rule: the whole
// round tip stamped at every point of the line, one pixel at a time, on
// bitmaps small enough that most lines leave them at some edge.
#include "toolkit/drawing/Canvas.h"
#include "toolkit/drawing/DevicePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::int64_t FloorDiv(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) --quotient;
    return quotient;
}

bool InTip(int dx, int dy, int width) {
    const double centre = width % 2 == 0 ? 0.5 : 0.0;
    const double ox = dx + centre;
    const double oy = dy + centre;
    return ox * ox + oy * oy <= width * width / 4.0;
}

// One point per step along the longer axis, the point of step i at
// round(i × minor / steps) across with halves upwards; the tip stamped whole
// at each. A 1-pixel line leaves out its end point.
void StampLine(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width,
               bool withEnd, QRgb color) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const std::int64_t steps = std::llabs(major);
    for (std::int64_t i = 0; i <= steps; ++i) {
        if (i == steps && !withEnd) break;
        const std::int64_t along = (major < 0 ? -i : i);
        const std::int64_t across = steps == 0 ? 0 : FloorDiv(2 * i * minor + steps, 2 * steps);
        const std::int64_t px = x0 + (alongX ? along : across);
        const std::int64_t py = y0 + (alongX ? across : along);
        for (int ty = -width; ty <= width; ++ty)
            for (int tx = -width; tx <= width; ++tx)
                if (InTip(tx, ty, width) && image.valid(static_cast<int>(px + tx), static_cast<int>(py + ty)))
                    image.setPixel(static_cast<int>(px + tx), static_cast<int>(py + ty), color);
    }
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
        if (ratio.value != 1.0) {
            const int deviceWidth = DevicePenWidth(width, ratio.value);
            const auto anchor = [&](int at) { return DeviceTipAnchor(at, width, deviceWidth, ratio.value); };
            StampLine(device, anchor(penX), anchor(penY), anchor(x), anchor(y), deviceWidth, width > 1, color);
        }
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
