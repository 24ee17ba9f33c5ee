#include "toolkit/drawing/Canvas.h"

#include "toolkit/drawing/DevicePixels.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

__extension__ using Int128 = __int128;

// A run of pixels from `first` to `last`, both included; empty when first > last.
struct PixelSpan {
    int first;
    int last;
};

// A round pen tip as the span of offsets it covers in each of its rows, made
// again only when the width changes. The tip is symmetric about its
// diagonal, so the same spans are its columns.
struct PenTip {
    const PenTip& For(int width);

    int width = 0;
    int firstRow = 0;  // offset of the tip's top row from the point it is stamped at
    std::vector<PixelSpan> rows;
};

// floor(numerator / denominator) for denominator > 0.
std::int64_t FlooredQuotient(Int128 numerator, std::int64_t denominator) {
    Int128 quotient = numerator / denominator;
    if (numerator % denominator < 0) --quotient;
    return static_cast<std::int64_t>(quotient);
}

// Calls plot(x, y) for the points of the line, one per step along the longer
// axis, from the start up to the end (the end itself only when asked for).
// The point of step i lies at round(i × minor / steps) across, halves
// upwards. Only points within `reach` of the bitmap are visited, so the work
// is bounded by the bitmap whatever the coordinates.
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
    if (first > last) return;

    // The offset across is floor((2 i minor + steps) / (2 steps)): one wide
    // division for the first visited step, then a running remainder.
    const std::int64_t twoSteps = std::max<std::int64_t>(2 * steps, 1);
    const Int128 numerator = 2 * Int128{first} * minor + steps;
    std::int64_t offset = steps == 0 ? 0 : FlooredQuotient(numerator, twoSteps);
    std::int64_t remainder = steps == 0 ? 0 : static_cast<std::int64_t>(numerator - Int128{offset} * twoSteps);
    const std::int64_t increment = steps == 0 ? 0 : 2 * minor;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t along = majorStart + direction * i;
        const std::int64_t across = minorStart + offset;
        if (across >= minorLow && across <= minorHigh)
            plot(static_cast<int>(alongX ? along : across), static_cast<int>(alongX ? across : along));
        remainder += increment;
        if (remainder >= twoSteps) {
            remainder -= twoSteps;
            ++offset;
        } else if (remainder < 0) {
            remainder += twoSteps;
            --offset;
        }
    }
}

// The pixels of a round pen tip of the given width around a point, as a
// span per row from the top row `firstRow`. An even width is centred on the
// point's top-left corner, an odd one on its centre, so a 2-pixel tip is the
// 2×2 block above and left of the point.
std::vector<PixelSpan> PenTipRows(int width, int firstRow) {
    const double centre = width % 2 == 0 ? 0.5 : 0.0;
    const double radius = width / 2.0;
    std::vector<PixelSpan> rows;
    for (int dy = firstRow; dy <= width; ++dy) {
        PixelSpan row{width + 1, -width - 1};
        for (int dx = -width; dx <= width; ++dx) {
            const double ox = dx + centre;
            const double oy = dy + centre;
            if (ox * ox + oy * oy <= radius * radius) {
                row.first = std::min(row.first, dx);
                row.last = std::max(row.last, dx);
            }
        }
        if (row.first > row.last) break;
        rows.push_back(row);
    }
    return rows;
}

// The top row of a tip: the first one holding a pixel.
int PenTipFirstRow(int width) {
    const double centre = width % 2 == 0 ? 0.5 : 0.0;
    const double radius = width / 2.0;
    int dy = -width;
    while ((dy + centre) * (dy + centre) > radius * radius) ++dy;
    return dy;
}

// A tip stamped at every point of the line between two tip positions. A
// 1-pixel tip draws a plain line that leaves out its end point; a wider one
// is centred on the line and includes both ends, which makes them round.
//
// Rather than stamping the tip point by point, the line's pixels are gathered
// as one span per row (per column for a steep line) and each span is written
// once. The points on one row (column) form a run, and the tips of a run
// cover, in each of their rows, the run widened by that row of the tip; as
// neighbouring points' tips overlap or touch in every row they share, the
// union in each row is one span.
void Stroke(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, const PenTip& tip,
            std::vector<PixelSpan>& lines, bool withEnd, QRgb color) {
    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype pixelsPerLine = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const bool alongX = (x1 > x0 ? x1 - x0 : x0 - x1) >= (y1 > y0 ? y1 - y0 : y0 - y1);
    // Lines are the rows of a shallow line, the columns of a steep one.
    const int lineCount = alongX ? image.height() : image.width();
    const int lineLength = alongX ? image.width() : image.height();
    const std::int64_t across0 = alongX ? y0 : x0;
    const std::int64_t across1 = alongX ? y1 : x1;
    const auto tipRows = static_cast<int>(tip.rows.size());
    // The lines the tip can reach, clipped to the image while still in 64
    // bits: device coordinates of far points do not fit an int.
    const std::int64_t reachedFirst = std::min(across0, across1) + tip.firstRow;
    const std::int64_t reachedLast = std::max(across0, across1) + tip.firstRow + tipRows - 1;
    if (reachedLast < 0 || reachedFirst >= lineCount) return;
    const auto firstLine = static_cast<int>(std::max<std::int64_t>(reachedFirst, 0));
    const auto lastLine = static_cast<int>(std::min<std::int64_t>(reachedLast, lineCount - 1));

    // Shared by both bitmaps: it only grows, so most lines find it sized.
    if (lines.size() < static_cast<std::size_t>(lineCount)) lines.resize(static_cast<std::size_t>(lineCount));
    std::fill(lines.begin() + firstLine, lines.begin() + lastLine + 1, PixelSpan{lineLength, -1});

    bool inRun = false;
    int runAcross = 0;
    int runFirst = 0;
    int runLast = 0;
    const auto addRun = [&] {
        for (int row = 0; row < tipRows; ++row) {
            const int line = runAcross + tip.firstRow + row;
            if (line < firstLine || line > lastLine) continue;
            PixelSpan& span = lines[static_cast<std::size_t>(line)];
            span.first = std::min(span.first, runFirst + tip.rows[static_cast<std::size_t>(row)].first);
            span.last = std::max(span.last, runLast + tip.rows[static_cast<std::size_t>(row)].last);
        }
    };
    ForEachLinePoint(x0, y0, x1, y1, withEnd, tip.width, image.size(), [&](int x, int y) {
        const int along = alongX ? x : y;
        const int across = alongX ? y : x;
        if (inRun && across == runAcross) {
            runFirst = std::min(runFirst, along);
            runLast = std::max(runLast, along);
            return;
        }
        if (inRun) addRun();
        inRun = true;
        runAcross = across;
        runFirst = along;
        runLast = along;
    });
    if (!inRun) return;
    addRun();

    for (int line = firstLine; line <= lastLine; ++line) {
        const PixelSpan span = lines[static_cast<std::size_t>(line)];
        const int first = std::max(span.first, 0);
        const int last = std::min(span.last, lineLength - 1);
        if (first > last) continue;
        if (alongX) {
            QRgb* row = bits + static_cast<qsizetype>(line) * pixelsPerLine;
            std::fill(row + first, row + last + 1, color);
        } else {
            QRgb* at = bits + static_cast<qsizetype>(first) * pixelsPerLine + line;
            for (int y = first; y <= last; ++y, at += pixelsPerLine) *at = color;
        }
    }
}

const PenTip& PenTip::For(int requested) {
    if (width == requested) return *this;
    width = requested;
    firstRow = PenTipFirstRow(requested);
    rows = PenTipRows(requested, firstRow);
    return *this;
}

}  // namespace

struct TCanvas::Tips {
    PenTip logical;
    PenTip device;
    std::vector<PixelSpan> lines;  // at least one per row (column) of either bitmap
};

TCanvas::TCanvas(QSize size, std::function<void()> changed)
    : bitmap_(size, QImage::Format_RGB32), changed_(std::move(changed)), tips_(std::make_unique<Tips>()) {
    bitmap_.fill(Qt::white);
}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
    devicePen_.logicalWidth = 0;
}

void TCanvas::LineTo(int x, int y) {
    const QRgb color = ToQColor(Pen.Color).rgb();
    const int width = std::max(Pen.Width, 1);
    const bool wide = width > 1;
    Stroke(bitmap_, penX_, penY_, x, y, tips_->logical.For(width), tips_->lines, wide, color);
    if (!device_.isNull()) {
        const auto anchor = [&](int logical) { return DeviceTipAnchor(logical, width, devicePen_.width, ratio_); };
        if (devicePen_.logicalWidth != width) {
            devicePen_.width = DevicePenWidth(width, ratio_);
            devicePen_.x = anchor(penX_);
            devicePen_.y = anchor(penY_);
            devicePen_.logicalWidth = width;
        }
        const std::int64_t toX = anchor(x);
        const std::int64_t toY = anchor(y);
        Stroke(device_, devicePen_.x, devicePen_.y, toX, toY, tips_->device.For(devicePen_.width), tips_->lines, wide,
               color);
        devicePen_.x = toX;
        devicePen_.y = toY;
    }
    penX_ = x;
    penY_ = y;
    if (changed_) changed_();
}

void TCanvas::SetDeviceRatio(double ratio) {
    if (qFuzzyCompare(ratio, ratio_)) return;
    if (qFuzzyCompare(ratio, 1.0)) {
        device_ = QImage();  // the logical bitmap is exact at ratio 1
    } else {
        // Only the finished pixels are kept, never the lines that made them.
        device_ = ResampleNearest(DeviceBitmap(), DeviceSize(bitmap_.size(), ratio));
        device_.setDevicePixelRatio(ratio);
    }
    ratio_ = ratio;
    devicePen_.logicalWidth = 0;
}
