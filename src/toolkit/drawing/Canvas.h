#pragma once
// The drawing surface of an image: a bitmap, a pen and lines drawn with it.

#include "toolkit/drawing/Graphics.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // pixels
};

// The drawing surface of an image: its bitmap, pen and current position.
// The bitmap holds the drawing in logical pixels; at a device pixel ratio
// other than 1 the same lines are drawn at once into a device bitmap too, so
// the screen gets them at its own resolution without keeping any history.
class TCanvas {
public:
    // A white bitmap of this size; `changed` runs after every drawing.
    TCanvas(QSize size, std::function<void()> changed);
    ~TCanvas();

    TPen Pen;

    void MoveTo(int x, int y);
    // Solid line from the current position to (x, y), not antialiased: a
    // 1-pixel pen covers every pixel but the end point, a wider pen is centred
    // on the line with round ends. Clipped to the bitmap, any 32-bit coordinate
    // is allowed, at any device ratio. (x, y) becomes the current position.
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
    // The pen on the device bitmap: its width there and where the last line
    // ended, both for lines of one logical width. A line mostly starts where
    // the last one ended, so its device place is carried instead of worked
    // out again.
    struct DevicePen {
        int logicalWidth = 0;  // 0: not placed since the last move or ratio change
        int width = 1;         // device pixels
        std::int64_t x = 0;
        std::int64_t y = 0;
    };
    // The pen tips as spans and a line's rows before they are filled; only
    // the drawing code knows them.
    struct Tips;

    QImage bitmap_;
    QImage device_;  // null at ratio 1
    double ratio_ = 1.0;
    std::function<void()> changed_;
    std::unique_ptr<Tips> tips_;
    int penX_ = 0;
    int penY_ = 0;
    DevicePen devicePen_;
};
