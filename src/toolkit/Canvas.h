#pragma once
// The drawing surface of an image: a bitmap, a pen and lines drawn with it.

#include "toolkit/Graphics.h"

#include <QImage>
#include <array>
#include <cstdint>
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

// The pixels of a round tip, made again only when the width changes, and for
// each step to a neighbouring point the tip's pixels that the tip one step
// back does not cover: a line stamps the whole tip only where it starts.
// Each set is kept also as offsets into the bitmap's pixels, for points whose
// tip lies wholly inside it.
struct PenTipCache {
    const PenTipCache& For(int width, qsizetype pixelsPerLine);
    const std::vector<PenTipOffset>& After(int stepX, int stepY) const { return leading[(stepY + 1) * 3 + stepX + 1]; }
    const std::vector<qsizetype>& LinearAfter(int stepX, int stepY) const {
        return linearLeading[(stepY + 1) * 3 + stepX + 1];
    }

    int width = 0;
    qsizetype pixelsPerLine = 0;
    std::vector<PenTipOffset> tip;
    std::array<std::vector<PenTipOffset>, 9> leading;
    std::vector<qsizetype> linearTip;
    std::array<std::vector<qsizetype>, 9> linearLeading;
};

// The drawing surface of an image: its bitmap, pen and current position.
// The bitmap holds the drawing in logical pixels; at a device pixel ratio
// other than 1 the same lines are drawn at once into a device bitmap too, so
// the screen gets them at its own resolution without keeping any history.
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

    // The drawing in logical pixels, one per chart pixel.
    const QImage& Bitmap() const { return bitmap_; }

    // The ratio of device to logical pixels the drawing is shown at. A change
    // resamples what is drawn so far to the new ratio; lines drawn after it
    // are sharp at the new ratio.
    void SetDeviceRatio(double ratio);
    double DeviceRatio() const { return ratio_; }
    // What the screen shows: the bitmap itself at ratio 1, else the drawing
    // at device resolution, with the ratio set as its devicePixelRatio.
    const QImage& DeviceBitmap() const { return device_.isNull() ? bitmap_ : device_; }

private:
    QImage bitmap_;
    QImage device_;  // null at ratio 1
    double ratio_ = 1.0;
    std::function<void()> changed_;
    PenTipCache tip_;
    PenTipCache deviceTip_;
    int penX_ = 0;
    int penY_ = 0;
};
