#pragma once
// A picture control with a persistent bitmap and a pen to draw lines on it.

#include "toolkit/Graphics.h"

#include <QImage>
#include <QWidget>
#include <optional>

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // pixels
};

// The drawing surface of an image: its bitmap, pen and current position.
class TCanvas {
public:
    explicit TCanvas(QSize size);

    TPen Pen;

    void MoveTo(int x, int y);
    // Solid line from the current position to (x, y), end point excluded for
    // 1-pixel pens, round ends for wider ones, clipped to the bitmap; any 32-bit
    // coordinate is allowed. (x, y) becomes the current position.
    void LineTo(int x, int y);

    const QImage& Bitmap() const { return bitmap_; }

private:
    QImage bitmap_;
    int penX_ = 0;
    int penY_ = 0;
};

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    // The drawing surface; the first access creates a white bitmap of the
    // control's size with a black 1-pixel pen.
    TCanvas& Canvas();
    bool HasPicture() const { return canvas_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TCanvas> canvas_;
};
