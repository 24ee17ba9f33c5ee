#pragma once
// The drawing surface of an image: a bitmap, a pen and lines drawn with it.

#include "toolkit/Graphics.h"

#include <QImage>
#include <functional>
#include <vector>

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // pixels
};

// One pixel of a pen's round tip, relative to the point it is stamped at.
struct PenTipOffset {
    int dx;
    int dy;
};

// The drawing surface of an image: its bitmap, pen and current position.
class TCanvas {
public:
    // A white bitmap of this size; `changed` runs after every drawing.
    TCanvas(QSize size, std::function<void()> changed);

    TPen Pen;

    void MoveTo(int x, int y);
    // Solid line from the current position to (x, y), not antialiased: a
    // 1-pixel pen covers every pixel but the end point, a wider pen is centred
    // on the line with round ends. Clipped to the bitmap, any 32-bit coordinate
    // is allowed. (x, y) becomes the current position.
    void LineTo(int x, int y);

    const QImage& Bitmap() const { return bitmap_; }

private:
    void ThinLine(int x0, int y0, int x1, int y1);
    void WideLine(int x0, int y0, int x1, int y1);

    QImage bitmap_;
    std::function<void()> changed_;
    std::vector<PenTipOffset> tip_;  // of the pen width it was made for
    int tipWidth_ = 0;
    int penX_ = 0;
    int penY_ = 0;
};
