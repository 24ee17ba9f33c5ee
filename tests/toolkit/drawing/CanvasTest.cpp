/*
 * Draws lines on an image control's canvas and reads the pixels back, to pin down the first-use
 * state, which pixels a line covers, the pen's colour order and the clipping at the edges. Each
 * test gets a fresh control of 400 by 240 from the fixture, and the one for line directions makes
 * its own images as well. Every path starts with a move, because a line runs from wherever the pen
 * was left. The checks look at single points or at the list of all pixels that are not white.
 */
#include "toolkit/drawing/Image.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

class CanvasFixture : public testing::Test {
protected:
    CanvasFixture() : parent_(std::make_unique<QWidget>()), image_(new TImage(parent_.get())) {
        image_->setGeometry(0, 0, 400, 240);
    }

    TCanvas& Canvas() { return image_->Canvas(); }
    // The point must lie inside the bitmap, since QImage::pixel has no valid answer outside it.
    bool IsWhite(int x, int y) { return Canvas().Bitmap().pixel(x, y) == qRgb(255, 255, 255); }

    // Goes row by row from the top, so pixels of one row stand next to each other; the wide pen
    // test relies on this to count rows.
    std::vector<QPoint> Inked() {
        std::vector<QPoint> points;
        const QImage& bitmap = Canvas().Bitmap();
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (!IsWhite(x, y)) points.emplace_back(x, y);
        return points;
    }

    // Declared before image_ because members are initialised in this order and image_ is built
    // from this pointer.
    std::unique_ptr<QWidget> parent_;
    TImage* image_;
};

TEST_F(CanvasFixture, FirstUseCreatesAWhiteBitmapOfTheControlsSizeWithABlackThinPen) {
    // Has to be asked before the first Canvas() call, which is what creates the picture.
    EXPECT_FALSE(image_->HasPicture());
    TCanvas& canvas = Canvas();
    EXPECT_TRUE(image_->HasPicture());
    EXPECT_EQ(canvas.Bitmap().size(), QSize(400, 240));
    EXPECT_TRUE(Inked().empty());
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Width, 1);
    // A second call must give the same canvas, or the pen and the drawing would be lost between
    // calls.
    EXPECT_EQ(&canvas, &image_->Canvas());
}

struct ThinLineCase {
    const char* direction;
    QPoint from;
    QPoint to;
};

TEST_F(CanvasFixture, AThinLineCoversItsStartButNeverItsEndInAnyDirection) {
    const ThinLineCase cases[] = {
        {"right", {100, 100}, {110, 100}},         {"left", {110, 100}, {100, 100}},
        {"down", {100, 100}, {100, 110}},          {"up", {100, 110}, {100, 100}},
        {"down-right", {100, 100}, {110, 110}},    {"up-left", {110, 110}, {100, 100}},
        {"up-right", {100, 110}, {110, 100}},      {"down-left", {110, 100}, {100, 110}},
        {"steep up-left", {104, 120}, {100, 100}}, {"shallow right-up", {100, 104}, {120, 100}},
    };
    for (const auto& c : cases) {
        // A new image for each case, so that the count below holds the pixels of one line.
        TImage image(nullptr);
        image.resize(400, 240);
        TCanvas& canvas = image.Canvas();
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        const QImage& bitmap = canvas.Bitmap();
        const auto black = [&](QPoint p) { return bitmap.pixel(p) == qRgb(0, 0, 0); };
        int count = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) count += black({x, y});
        const QPoint d = c.to - c.from;
        EXPECT_TRUE(black(c.from)) << c.direction;
        EXPECT_FALSE(black(c.to)) << c.direction;
        // One pixel per step along the longer axis, the end left out: from (104, 120) to (100,
        // 100) that is max(4, 20) = 20.
        EXPECT_EQ(count, std::max(std::abs(d.x()), std::abs(d.y()))) << c.direction;
    }
}

TEST_F(CanvasFixture, ThePenColourIsPackedBlueGreenRed) {
    Canvas().Pen.Color = 0x00FF8000;  // blue FF, green 80, red 00
    Canvas().MoveTo(0, 0);
    Canvas().LineTo(5, 0);
    EXPECT_EQ(Canvas().Bitmap().pixel(2, 0), qRgb(0x00, 0x80, 0xFF));
}

TEST_F(CanvasFixture, LinesWithExtremeCoordinatesAreClippedToTheBitmap) {
    Canvas().MoveTo(5, INT_MIN);
    Canvas().LineTo(5, INT_MAX);
    Canvas().MoveTo(INT_MAX, 7);
    Canvas().LineTo(INT_MIN, 7);
    Canvas().MoveTo(INT_MIN, INT_MIN);
    Canvas().LineTo(INT_MAX, INT_MAX);
    const std::vector<QPoint> inked = Inked();
    for (const QPoint& p : inked) EXPECT_TRUE(p.x() == 5 || p.y() == 7 || p.x() == p.y()) << p.x() << "," << p.y();
    for (int y = 0; y < 240; ++y) {
        EXPECT_FALSE(IsWhite(5, y));
        EXPECT_FALSE(IsWhite(y, y));
    }
    for (int x = 0; x < 400; ++x) EXPECT_FALSE(IsWhite(x, 7));
    // The crossings are (5, 5), (7, 7) and (5, 7), which leaves 877 pixels.
    EXPECT_EQ(inked.size(), 240u + 400u + 240u - 3u);  // three crossings counted once
}

TEST_F(CanvasFixture, AWidePenDrawsTwoRowsWithRoundEndsAndClipsToo) {
    Canvas().Pen.Width = 2;
    Canvas().MoveTo(INT_MIN, 100);
    Canvas().LineTo(INT_MAX, 100);
    std::vector<int> rows;
    for (const QPoint& p : Inked())
        if (rows.empty() || rows.back() != p.y()) rows.push_back(p.y());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], rows[0] + 1);
    for (int x = 0; x < 400; ++x) EXPECT_FALSE(IsWhite(x, rows[0]));

    // The pen is still 2 wide here, as the width stays set between lines.
    Canvas().MoveTo(50, 50);
    Canvas().LineTo(60, 50);
    EXPECT_FALSE(IsWhite(50, 50));
    EXPECT_FALSE(IsWhite(60, 50));  // a round end covers the end point
    EXPECT_TRUE(IsWhite(50, 47));
    EXPECT_TRUE(IsWhite(63, 50));
}

TEST_F(CanvasFixture, MoveToDrawsNothingAndLineToMovesThePen) {
    Canvas().MoveTo(10, 10);
    EXPECT_TRUE(Inked().empty());
    Canvas().LineTo(20, 10);
    Canvas().LineTo(20, 20);
    // The first line leaves (20, 10) white itself, so ink there shows that LineTo moved the pen.
    EXPECT_FALSE(IsWhite(20, 10));  // the second line starts where the first ended
    EXPECT_TRUE(IsWhite(20, 20));
}

}  // namespace
