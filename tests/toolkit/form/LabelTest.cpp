#include "toolkit/form/Label.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const TFont kFormFont{"Tahoma", -11, clWindowText};
const TFont kTitleFont{"Tahoma", 18, clWindowText};

// A parent with a plain background and one label at (10, 10) on it.
class LabelFixture : public testing::Test {
protected:
    static constexpr int kLeft = 10;
    static constexpr int kTop = 10;

    LabelFixture() : parent_(std::make_unique<QWidget>()) {
        parent_->resize(200, 40);
        QPalette palette = parent_->palette();
        palette.setColor(QPalette::Window, Qt::white);
        parent_->setPalette(palette);
        parent_->setAutoFillBackground(true);
    }

    TLabel* MakeLabel(const std::string& caption, int fixedWidth, const TFont& font = kFormFont) {
        auto* label = new TLabel(parent_.get(), font);
        label->move(kLeft, kTop);
        label->SetFixedTextWidth(fixedWidth);
        label->SetCaption(caption);
        return label;
    }

    QImage Render() const { return parent_->grab().toImage(); }

    // The parent drawn at a device pixel ratio, as on a scaled screen.
    QImage RenderAt(double ratio) const {
        QImage image(parent_->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        parent_->render(&image);
        return image;
    }

    // Columns (in the parent) holding at least one pixel other than white.
    static std::pair<int, int> InkedColumns(const QImage& image) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) != QColor(Qt::white)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    static int InkedPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != QColor(Qt::white);
        return count;
    }

    std::unique_ptr<QWidget> parent_;
};

TEST_F(LabelFixture, SizesItselfToItsTextAndAgainOnEveryCaption) {
    TLabel* label = MakeLabel("40", 0);
    EXPECT_EQ(label->size(), QSize(12, 13));
    label->SetCaption("Geschwindigkeit");
    EXPECT_EQ(label->size(), QSize(76, 13));
    EXPECT_EQ(label->pos(), QPoint(kLeft, kTop));
    EXPECT_EQ(MakeLabel("Titel", 0, kTitleFont)->height(), 18);
}

TEST_F(LabelFixture, AFixedWidthHoldsForShortAndLongTexts) {
    TLabel* label = MakeLabel("0", 40);
    EXPECT_EQ(label->width(), 40);
    label->SetCaption("3,32754316180363");
    EXPECT_EQ(label->width(), 40);
    EXPECT_EQ(label->Caption(), "3,32754316180363");
}

TEST_F(LabelFixture, AWideTextIsCutAtTheLabelsRightEdge) {
    TLabel* label = MakeLabel("3,32754316180363", 40);
    const auto [first, last] = InkedColumns(Render());
    EXPECT_EQ(first, kLeft);
    EXPECT_GE(last, kLeft + 36);  // the text runs up to the edge...
    EXPECT_LE(last, kLeft + 39);  // ...and not one column past it

    label->SetFixedTextWidth(0);  // the same text unclipped reaches further
    EXPECT_GT(InkedColumns(Render()).second, kLeft + 60);
}

TEST_F(LabelFixture, DrawsItsLineOnTheBaselineElevenPixelsDown) {
    MakeLabel("0", 40);
    const QImage image = Render();
    int lowestInkedRow = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) lowestInkedRow = y;
    EXPECT_EQ(lowestInkedRow, kTop + 10);
}

TEST_F(LabelFixture, SystemTextColourFollowsThePaletteButBlackStaysBlack) {
    const QPalette saved = QApplication::palette();
    QPalette redText = saved;
    redText.setColor(QPalette::WindowText, Qt::red);
    QApplication::setPalette(redText);
    MakeLabel("Nm", 40, TFont{"Tahoma", -11, clBlack});
    TLabel* systemColoured = MakeLabel("Nm", 40);
    systemColoured->move(kLeft + 60, kTop);
    const QImage image = Render();
    QApplication::setPalette(saved);

    bool black = false;
    bool red = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::black)) black = black || x < kLeft + 40;
            if (c == QColor(Qt::red)) red = red || x >= kLeft + 60;
            if (c == QColor(Qt::red)) {
                EXPECT_GE(x, kLeft + 60);
            }
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(red);
}

// At a scale such as 1.25 or 1.5 a label's edges fall between device pixels
// at some places and not at others. Wherever it stands, it must show the same
// glyphs with all their ink: no first column lost at its left edge, no
// descender row at its bottom edge.
TEST_F(LabelFixture, AtAFractionalScaleEveryPlaceShowsTheWholeText) {
    const std::string caption = "Kpm 8,30410 Nm 60 gp";
    parent_->resize(200, 120);
    for (const double ratio : {1.25, 1.5, 1.75}) {
        TLabel* reference = MakeLabel(caption, 0);
        reference->move(0, 0);
        const int inkAtOrigin = InkedPixels(RenderAt(ratio));
        ASSERT_GT(inkAtOrigin, 0);
        for (int x = 1; x <= 4; ++x)
            for (int y = 1; y <= 4; ++y) {
                reference->move(x, y);
                EXPECT_EQ(InkedPixels(RenderAt(ratio)), inkAtOrigin)
                    << "at (" << x << ", " << y << "), scale " << ratio;
            }
        delete reference;
    }
}

}  // namespace
