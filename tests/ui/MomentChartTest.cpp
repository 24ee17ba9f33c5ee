// The chart as Enter draws it: grid, curve, crosses, the colour cycle and
// clipping at the bitmap's edges.
#include "support/CalculatorFixture.h"

#include "chart/CurveColors.h"
#include "core/Exceptions.h"
#include "support/FloatTesting.h"
#include "ui/Form1.h"
#include "ui/MomentChart.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 240;

bool OnGrid(int x, int y) {
    const bool vertical = x % 40 == 0 && x >= 40 && x <= 360;
    const bool horizontal = y % 40 == 0 && y >= 40 && y <= 200;
    return vertical || horizontal;
}

// A cross's centre; its strokes stay within 5 pixels of it.
struct Centre {
    int x;
    int y;
};

bool NearCross(int x, int y, Centre centre) {
    return std::abs(x - centre.x) <= 5 && std::abs(y - centre.y) <= 5;
}

// Every pixel of the given colour that lies off the grid lines.
std::vector<QPoint> PixelsOffGrid(const QImage& chart, TColor color) {
    std::vector<QPoint> found;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!OnGrid(x, y) && PixelColor(chart, x, y) == color) found.emplace_back(x, y);
    return found;
}

int CountPixels(const QImage& chart, TColor color) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (PixelColor(chart, x, y) == color) ++count;
    return count;
}

// Points of the curve for the design entries: speed 20 to 120 km/h as pixels.
struct CurvePoint {
    int kmh;
    int x;
    int y;
};

constexpr CurvePoint kDesignCurve[] = {
    {20, 0, 233},   {21, 4, 232},   {30, 40, 225},  {40, 80, 213},  {50, 120, 198}, {60, 160, 180},
    {70, 200, 158}, {80, 240, 133}, {90, 280, 105}, {100, 320, 73}, {110, 360, 38}, {119, 396, 4},
};

constexpr Centre kKmhCross = {120, 198};
constexpr Centre kMphCross = {241, 132};

using MomentChartTest = CalculatorTest;

TEST_F(MomentChartTest, BeforeTheFirstEnterTheImageShowsTheBackground) {
    EXPECT_FALSE(Form1->Image1->HasPicture());
    const QImage area = Form1->grab(QRect(264, 51, kWidth, kHeight)).toImage();
    const TColor background = PixelColor(Form1->grab(QRect(0, 0, 1, 1)).toImage(), 0, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(PixelColor(area, x, y), background) << "at " << x << "," << y;
}

TEST_F(MomentChartTest, GridAloneIsNineVerticalsAndFiveHorizontalsInBlack) {
    // A negative span puts the curve and both crosses below the bitmap.
    SetEntries("11,5", "-9,2", "50", "50");
    ASSERT_FALSE(PressEnter().has_value());

    const QImage& chart = Chart();
    ASSERT_EQ(chart.size(), QSize(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(PixelColor(chart, x, y), OnGrid(x, y) ? clBlack : clWhite) << "at " << x << "," << y;
    EXPECT_EQ(CurveColorIndex, 1);

    // The next one draws no grid and nothing visible, yet takes the next colour.
    const QImage before = chart.copy();
    ASSERT_FALSE(PressEnter().has_value());
    EXPECT_EQ(Chart(), before);
    EXPECT_EQ(CurveColorIndex, 2);
}

TEST_F(MomentChartTest, DesignEntriesDrawTheRedCurveAndBothCrosses) {
    ASSERT_FALSE(PressEnter().has_value());
    const QImage& chart = Chart();

    for (const auto& point : kDesignCurve) {
        if (NearCross(point.x, point.y, kKmhCross) || NearCross(point.x, point.y, kMphCross)) continue;
        EXPECT_EQ(PixelColor(chart, point.x, point.y), clRed) << point.kmh << " km/h";
    }

    for (const Centre cross : {kKmhCross, kMphCross}) {
        for (int dx = -4; dx < 4; ++dx)
            EXPECT_EQ(PixelColor(chart, cross.x + dx, cross.y), clBlack) << "arm at dx " << dx;
        for (int dy = -4; dy < 4; ++dy)
            EXPECT_EQ(PixelColor(chart, cross.x, cross.y + dy), clBlack) << "arm at dy " << dy;
    }
    // Only grid and crosses are black, and the arms end 4 pixels (plus the
    // round pen end) from the centre.
    for (const QPoint& p : PixelsOffGrid(chart, clBlack))
        EXPECT_TRUE(NearCross(p.x(), p.y(), kKmhCross) || NearCross(p.x(), p.y(), kMphCross))
            << "black at " << p.x() << "," << p.y();
}

TEST_F(MomentChartTest, SecondEnterCoversTheRedCurveWithGreen) {
    PressEnter();
    const QImage first = Chart().copy();
    ASSERT_GT(CountPixels(first, clRed), 400);

    PressEnter();
    const QImage& second = Chart();
    EXPECT_EQ(CountPixels(second, clRed), 0);
    EXPECT_EQ(CountPixels(second, clGreen), CountPixels(first, clRed));
    EXPECT_EQ(PixelColor(second, 4, 232), clGreen);
}

TEST_F(MomentChartTest, NineCalculationsWalkTheColourCycle) {
    struct Step {
        TColor curve;
        int indexAfter;
    };
    constexpr Step kSteps[] = {
        {clRed, 1},  {clGreen, 2},   {clBlue, 3},  {clPurple, 4}, {clYellow, 5},
        {clLime, 6}, {clFuchsia, 7}, {clBlack, 0}, {clRed, 1},
    };
    for (const auto& step : kSteps) {
        ASSERT_FALSE(PressEnter().has_value());
        EXPECT_EQ(CurveColorIndex, step.indexAfter);
        EXPECT_EQ(PixelColor(Chart(), 4, 232), step.curve) << "index after " << step.indexAfter;
        EXPECT_EQ(PixelColor(Chart(), 396, 4), step.curve) << "index after " << step.indexAfter;
    }
}

TEST_F(MomentChartTest, NinthCalculationDrawsTheGridOverEarlierCurves) {
    // Seven curves in one place, the black eighth elsewhere, so the fuchsia
    // seventh still crosses the vertical grid line at 30 km/h.
    for (int i = 0; i < 7; ++i) ASSERT_FALSE(PressEnter().has_value());
    SetEntries("15", "9,2", "50", "50");
    ASSERT_FALSE(PressEnter().has_value());
    ASSERT_EQ(CurveColorIndex, 0);
    ASSERT_EQ(PixelColor(Chart(), 40, 225), clFuchsia);

    SetEntries("11,5", "-9,2", "50", "50");  // a curve that stays out of sight
    ASSERT_FALSE(PressEnter().has_value());
    EXPECT_EQ(PixelColor(Chart(), 40, 225), clBlack);
    EXPECT_EQ(PixelColor(Chart(), 41, 225), clFuchsia);
    EXPECT_EQ(CurveColorIndex, 1);
}

TEST_F(MomentChartTest, CrossAtTheLeftEdgeIsClipped) {
    SetEntries("11,5", "9,2", "20", "50");
    ASSERT_FALSE(PressEnter().has_value());
    // 20 km/h: 0,831886574074074 kpm, row 233, column 0.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelColor(Chart(), x, 233), clBlack);
    for (int y = 229; y < 237; ++y) EXPECT_EQ(PixelColor(Chart(), 0, y), clBlack);
}

TEST_F(MomentChartTest, CrossBeyondTheRightEdgeLeavesNoMark) {
    SetEntries("11,5", "9,2", "150", "50");
    ASSERT_FALSE(PressEnter().has_value());
    EXPECT_EQ(Form1->Label12->Caption(), "46,7936197916667");
    for (const QPoint& p : PixelsOffGrid(Chart(), clBlack))
        EXPECT_TRUE(NearCross(p.x(), p.y(), kMphCross)) << "black at " << p.x() << "," << p.y();
    EXPECT_FALSE(PixelsOffGrid(Chart(), clBlack).empty());
}

TEST_F(MomentChartTest, CurveLeavesThroughTheTopEdge) {
    SetEntries("15", "9,2", "50", "50");
    ASSERT_FALSE(PressEnter().has_value());
    const QImage& chart = Chart();
    EXPECT_EQ(PixelColor(chart, 284, 5), clRed);  // 91 km/h
    EXPECT_EQ(PixelColor(chart, 288, 0), clRed);  // 92 km/h reaches the top row
    for (int y = 0; y < kHeight; ++y)
        for (int x = 292; x < kWidth; ++x) ASSERT_NE(PixelColor(chart, x, y), clRed) << "at " << x << "," << y;
}

TEST_F(MomentChartTest, CoordinatesFarBeyondThirtyTwoBitsDrawNothingVisible) {
    // Moments near 1e11 kpm and a speed of 1e12 km/h: rows and columns far
    // outside any 32-bit value.
    SetEntries("1000000", "1", "1E12", "-1E12");
    ASSERT_FALSE(PressEnter().has_value());
    EXPECT_EQ(CurveColorIndex, 1);
    EXPECT_EQ(CountPixels(Chart(), clRed), 0);
    EXPECT_TRUE(PixelsOffGrid(Chart(), clBlack).empty());
}

TEST_F(MomentChartTest, ACrossArmIsTruncatedWithItsOffsetNotBefore) {
    // A centre 3.5 pixels outside the left or the top edge: the arm that
    // reaches in ends at trunc(-3.5 + 4) = 0, one pixel short of where
    // trunc(-3.5) + 4 = 1 would put it.
    struct EdgeCase {
        const char* what;
        const char* kmh;
        const char* moment;
        QPoint armEnd;      // inside the bitmap, black
        QPoint pastArmEnd;  // one pixel further in, still white
    };
    const EdgeCase cases[] = {
        {"left edge", "19,125", "10,5", {0, 156}, {1, 156}},  // x = -3.5, y = 156
        {"top edge", "51", "30,4375", {124, 0}, {124, 1}},    // x = 124, y = -3.5
    };
    // The two cases mark pixels far apart, so they share one chart.
    for (const auto& c : cases) {
        Form1->Edit3->SetText(c.kmh);
        Form1->Label12->SetCaption(c.moment);
        Form1->Label22->SetCaption("13,4660351604999");  // the mph cross far off at (241, 132)
        // Negative span: the curve runs below the bitmap.
        DrawMomentChart(11.5, -9.2);
        EXPECT_EQ(PixelColor(Chart(), c.armEnd.x(), c.armEnd.y()), clBlack) << c.what;
        EXPECT_EQ(PixelColor(Chart(), c.pastArmEnd.x(), c.pastArmEnd.y()), clWhite) << c.what;
    }
}

TEST_F(MomentChartTest, UnreadableCaptionStopsTheDrawingAtThatCross) {
    Form1->Label12->SetCaption("5,19929108796296");
    Form1->Label22->SetCaption("x");
    try {
        DrawMomentChart(11.5, 9.2);
        FAIL() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'x' ist kein gültiger Gleitkommawert");
    }
    const QImage& chart = Chart();
    EXPECT_EQ(PixelColor(chart, 40, 100), clBlack);  // grid
    EXPECT_EQ(PixelColor(chart, 4, 232), clRed);     // whole curve
    EXPECT_EQ(PixelColor(chart, 396, 4), clRed);
    EXPECT_EQ(PixelColor(chart, 116, 198), clBlack);  // complete km/h cross
    EXPECT_EQ(PixelColor(chart, 120, 194), clBlack);
    EXPECT_NE(PixelColor(chart, 237, 132), clBlack);  // no stroke of the mph cross
    EXPECT_NE(PixelColor(chart, 241, 128), clBlack);
    EXPECT_EQ(Form1->Image1->Canvas().Pen.Color, clBlack);
    EXPECT_EQ(Form1->Image1->Canvas().Pen.Width, 2);
    EXPECT_EQ(CurveColorIndex, 1);
}

// Texts near the top of the extended range make a cross coordinate leave it.
// Recalculate has rounded the same entries to double and written the captions
// from doubles, so only texts set behind its back get here; the chart still
// stops at the overflowing operation, keeping what it drew before.
struct CrossOverflowCase {
    const char* name;
    const char* kmh;
    const char* kmhMoment;  // Label12
    const char* mph;
    const char* mphMoment;  // Label22
    bool kmhCrossDrawn;
};

void PrintTo(const CrossOverflowCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr const char* kKmhMoment = "5,19929108796296";
constexpr const char* kMphMoment = "13,4660351604999";

const CrossOverflowCase kCrossOverflows[] = {
    {"KmhSpeedTimesFour", "3E4931", kKmhMoment, "50", kMphMoment, false},
    {"NegativeKmhSpeedTimesFour", "-3E4931", kKmhMoment, "50", kMphMoment, false},
    {"KmhMomentTimesEight", "50", "2E4931", "50", kMphMoment, false},
    // The row comes before the entry is read.
    {"KmhMomentBeforeAnUnreadableEntry", "x", "2E4931", "50", kMphMoment, false},
    {"MphSpeedTimesFactor", "50", kKmhMoment, "1E4932", kMphMoment, true},
    {"MphSpeedTimesFour", "50", kKmhMoment, "2E4931", kMphMoment, true},
    {"NegativeMphMomentTimesEight", "50", kKmhMoment, "50", "-2E4931", true},
};

class CrossOverflowTest : public CalculatorTest, public testing::WithParamInterface<CrossOverflowCase> {};

TEST_P(CrossOverflowTest, StopsAtTheCrossThatOverflows) {
    const CrossOverflowCase& c = GetParam();
    Form1->Edit3->SetText(c.kmh);
    Form1->Edit4->SetText(c.mph);
    Form1->Label12->SetCaption(c.kmhMoment);
    Form1->Label22->SetCaption(c.mphMoment);

    ExpectFault<EOverflow>([] { DrawMomentChart(11.5, 9.2); }, "Gleitkommaüberlauf");

    const QImage& chart = Chart();
    EXPECT_EQ(PixelColor(chart, 40, 100), clBlack);  // grid
    EXPECT_EQ(PixelColor(chart, 4, 232), clRed);     // whole curve
    EXPECT_EQ(PixelColor(chart, 396, 4), clRed);
    // Off the grid, black is the complete km/h cross or nothing: the failing
    // cross and the one after it draw no stroke.
    const std::vector<QPoint> black = PixelsOffGrid(chart, clBlack);
    for (const QPoint& p : black)
        EXPECT_TRUE(c.kmhCrossDrawn && NearCross(p.x(), p.y(), kKmhCross)) << "black at " << p.x() << "," << p.y();
    if (c.kmhCrossDrawn) {
        EXPECT_EQ(PixelColor(chart, 116, 198), clBlack);
        EXPECT_EQ(PixelColor(chart, 120, 194), clBlack);
    }
    EXPECT_EQ(Form1->Image1->Canvas().Pen.Color, clBlack);
    EXPECT_EQ(Form1->Image1->Canvas().Pen.Width, 2);
    EXPECT_EQ(CurveColorIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, CrossOverflowTest, testing::ValuesIn(kCrossOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MomentChartTest, HugeCrossCoordinatesWithinTheExtendedRangeAreNoFault) {
    // (2.9e4931 - 20) * 4 and 240 - 1.4e4931 * 8 still fit: the km/h cross
    // lies far outside the bitmap, and the mph cross is drawn after it.
    Form1->Edit3->SetText("2,9E4931");
    Form1->Label12->SetCaption("1,4E4931");
    Form1->Label22->SetCaption(kMphMoment);
    EXPECT_NO_THROW(DrawMomentChart(11.5, 9.2));
    const std::vector<QPoint> black = PixelsOffGrid(Chart(), clBlack);
    EXPECT_FALSE(black.empty());
    for (const QPoint& p : black)
        EXPECT_TRUE(NearCross(p.x(), p.y(), kMphCross)) << "black at " << p.x() << "," << p.y();
}

}  // namespace
