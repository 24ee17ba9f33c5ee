#pragma once
// The drawing surface of an image: a bitmap, a pen and lines drawn with it.

#include "toolkit/drawing/Graphics.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // pixels
};

// A run of pixels from `first` to `last`, both included; empty when first > last.
struct PixelSpan {
    int first;
    int last;
};

// A round pen tip as the span of offsets it covers in each of its rows, made
// again only when the width changes. The tip is symmetric about its
// diagonal, so the same spans are its columns. `lines` is where a line's
// rows (or columns) are gathered before they are filled.
struct PenTipSpans {
    const PenTipSpans& For(int width);

    int width = 0;
    int firstRow = 0;  // offset of the tip's top row from the point it is stamped at
    std::vector<PixelSpan> rows;
    std::vector<PixelSpan> lines;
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
    PenTipSpans tip_;
    PenTipSpans deviceTip_;
    int penX_ = 0;
    int penY_ = 0;
    // The device pen width for the logical width deviceWidthOf_ (0: none yet).
    int deviceWidthOf_ = 0;
    int deviceWidth_ = 1;
    // The pen position on the device bitmap, as placed for a pen of the
    // logical width devicePenWidth_ (0: not placed since the last move).
    int devicePenWidth_ = 0;
    std::int64_t devicePenX_ = 0;
    std::int64_t devicePenY_ = 0;
};
