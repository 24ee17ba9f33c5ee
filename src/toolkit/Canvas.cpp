#include "toolkit/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

__extension__ using Int128 = __int128;

// round(numerator / denominator) with halves upwards; denominator > 0.
std::int64_t RoundedQuotient(Int128 numerator, Int128 denominator) {
    Int128 twice = 2 * numerator + denominator;
    Int128 quotient = twice / (2 * denominator);
    if (twice % (2 * denominator) < 0) --quotient;
    return static_cast<std::int64_t>(quotient);
}

// Calls plot(x, y) for the points of the line, one per step along the longer
// axis, from the start up to the end (the end itself only when asked for).
// Only points within `reach` of the bitmap are visited, so the work is bounded
// by the bitmap whatever the coordinates.
template <class Plot>
void ForEachLinePoint(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, bool withEnd,
                      std::int64_t reach, QSize size, Plot plot) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const std::int64_t steps = major < 0 ? -major : major;
    const std::int64_t direction = major < 0 ? -1 : 1;
    const std::int64_t majorStart = alongX ? x0 : y0;
    const std::int64_t minorStart = alongX ? y0 : x0;
    const std::int64_t majorLow = -reach;
    const std::int64_t majorHigh = (alongX ? size.width() : size.height()) - 1 + reach;
    const std::int64_t minorLow = -reach;
    const std::int64_t minorHigh = (alongX ? size.height() : size.width()) - 1 + reach;

    // Steps i in [first, last] put the major coordinate inside [majorLow, majorHigh].
    std::int64_t first = direction > 0 ? majorLow - majorStart : majorStart - majorHigh;
    std::int64_t last = direction > 0 ? majorHigh - majorStart : majorStart - majorLow;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, withEnd ? steps : steps - 1);

    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t along = majorStart + direction * i;
        const std::int64_t across = steps == 0 ? minorStart : minorStart + RoundedQuotient(Int128{i} * minor, steps);
        if (across < minorLow || across > minorHigh) continue;
        plot(static_cast<int>(alongX ? along : across), static_cast<int>(alongX ? across : along));
    }
}

// The pixels of a round pen tip of the given width around a point. An even
// width is centred on the point's top-left corner, an odd one on its centre,
// so a 2-pixel tip is the 2×2 block above and left of the point.
std::vector<PenTipOffset> PenTip(int width) {
    const double centre = width % 2 == 0 ? 0.5 : 0.0;
    const double radius = width / 2.0;
    std::vector<PenTipOffset> tip;
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx) {
            const double ox = dx + centre;
            const double oy = dy + centre;
            if (ox * ox + oy * oy <= radius * radius) tip.push_back({dx, dy});
        }
    return tip;
}

// Straight into the 32-bit pixels: QImage::setPixel and scanLine check format
// and sharing on every call, which was most of a chart's cost.
struct PixelWriter {
    explicit PixelWriter(QImage& image)
        : bits(image.bits()), bytesPerLine(image.bytesPerLine()), width(image.width()), height(image.height()) {}

    void Plot(int x, int y, QRgb color) const {
        if (x >= 0 && x < width && y >= 0 && y < height)
            reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * bytesPerLine)[x] = color;
    }

    uchar* bits;
    qsizetype bytesPerLine;
    int width;
    int height;
};

}  // namespace

TCanvas::TCanvas(QSize size, std::function<void()> changed)
    : bitmap_(size, QImage::Format_RGB32), changed_(std::move(changed)) {
    bitmap_.fill(Qt::white);
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    if (Pen.Width <= 1)
        ThinLine(penX_, penY_, x, y);
    else
        WideLine(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
    if (changed_) changed_();
}

// Every pixel from the start up to but not including the end.
void TCanvas::ThinLine(int x0, int y0, int x1, int y1) {
    const QRgb color = ToQColor(Pen.Color).rgb();
    const PixelWriter pixels(bitmap_);
    ForEachLinePoint(x0, y0, x1, y1, false, 0, bitmap_.size(), [&](int x, int y) { pixels.Plot(x, y, color); });
}

// The pen's round tip stamped at every point, both ends included: a line
// centred on the ideal one with round ends, drawn without a painter, which
// costs far more than the few pixels of a chart segment.
void TCanvas::WideLine(int x0, int y0, int x1, int y1) {
    const QRgb color = ToQColor(Pen.Color).rgb();
    if (tipWidth_ != Pen.Width) {
        tip_ = PenTip(Pen.Width);
        tipWidth_ = Pen.Width;
    }
    const PixelWriter pixels(bitmap_);
    ForEachLinePoint(x0, y0, x1, y1, true, Pen.Width, bitmap_.size(), [&](int x, int y) {
        for (const PenTipOffset& o : tip_) pixels.Plot(x + o.dx, y + o.dy, color);
    });
}
