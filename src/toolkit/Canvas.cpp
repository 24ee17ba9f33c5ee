#include "toolkit/Image.h"

#include "toolkit/LineClip.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdint>

namespace {

__extension__ using Int128 = __int128;

// round(numerator / denominator) with halves upwards; denominator > 0.
std::int64_t RoundedQuotient(Int128 numerator, Int128 denominator) {
    Int128 twice = 2 * numerator + denominator;
    Int128 quotient = twice / (2 * denominator);
    if (twice % (2 * denominator) < 0) --quotient;
    return static_cast<std::int64_t>(quotient);
}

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

// One pixel per step along the longer axis, from the start up to but not
// including the end; only the steps that land inside the bitmap are visited,
// so the work is bounded by the bitmap whatever the coordinates.
void TCanvas::ThinLine(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const std::int64_t steps = major < 0 ? -major : major;
    if (steps == 0) return;
    const std::int64_t direction = major < 0 ? -1 : 1;
    const std::int64_t majorStart = alongX ? x0 : y0;
    const std::int64_t minorStart = alongX ? y0 : x0;
    const std::int64_t majorLimit = alongX ? bitmap_.width() : bitmap_.height();
    const std::int64_t minorLimit = alongX ? bitmap_.height() : bitmap_.width();

    // Steps i in [first, last] put the major coordinate inside [0, majorLimit).
    std::int64_t first = direction > 0 ? -majorStart : majorStart - (majorLimit - 1);
    std::int64_t last = direction > 0 ? majorLimit - 1 - majorStart : majorStart;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps - 1);

    const QRgb color = ToQColor(Pen.Color).rgb();
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t along = majorStart + direction * i;
        const std::int64_t across = minorStart + RoundedQuotient(Int128{i} * minor, steps);
        if (across < 0 || across >= minorLimit) continue;
        const int px = static_cast<int>(alongX ? along : across);
        const int py = static_cast<int>(alongX ? across : along);
        bitmap_.setPixel(px, py, color);
    }
}

// Cut to the bitmap plus the pen's reach first: the painter never sees a
// coordinate far outside, which it could neither rasterize quickly nor exactly.
void TCanvas::WideLine(int x0, int y0, int x1, int y1) {
    const qreal margin = Pen.Width + 1;
    const QRectF bounds = QRectF(bitmap_.rect()).adjusted(-margin, -margin, margin, margin);
    const auto clipped = ClipSegment(x0, y0, x1, y1, bounds);
    if (!clipped) return;
    QPainter painter(&bitmap_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(clipped->first, clipped->second);
}
