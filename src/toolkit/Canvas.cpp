#include "toolkit/Canvas.h"

#include "toolkit/DevicePixels.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

__extension__ using Int128 = __int128;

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
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          pixelsPerLine(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
          width(image.width()),
          height(image.height()) {}

    void Plot(int x, int y, QRgb color) const {
        if (x >= 0 && x < width && y >= 0 && y < height) bits[static_cast<qsizetype>(y) * pixelsPerLine + x] = color;
    }

    QRgb* bits;
    qsizetype pixelsPerLine;
    int width;
    int height;
};

// A tip stamped at every point of the line between two tip positions. A
// 1-pixel tip draws a plain line that leaves out its end point; a wider one
// is centred on the line and includes both ends, which makes them round.
// Where the tip lies wholly inside the bitmap its pixels are written without
// a check each, which is most of a line's points.
void Stroke(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, PenTipCache& cache,
            int width, bool withEnd, QRgb color) {
    const PixelWriter pixels(image);
    const PenTipCache& tips = cache.For(width, pixels.pixelsPerLine);
    bool afterNeighbour = false;
    int previousX = 0;
    int previousY = 0;
    ForEachLinePoint(x0, y0, x1, y1, withEnd, width, image.size(), [&](int x, int y) {
        const int stepX = x - previousX;
        const int stepY = y - previousY;
        afterNeighbour = afterNeighbour && stepX >= -1 && stepX <= 1 && stepY >= -1 && stepY <= 1;
        if (x >= width && x < pixels.width - width && y >= width && y < pixels.height - width) {
            QRgb* at = pixels.bits + static_cast<qsizetype>(y) * pixels.pixelsPerLine + x;
            for (const qsizetype o : afterNeighbour ? tips.LinearAfter(stepX, stepY) : tips.linearTip) at[o] = color;
        } else {
            for (const PenTipOffset& o : afterNeighbour ? tips.After(stepX, stepY) : tips.tip)
                pixels.Plot(x + o.dx, y + o.dy, color);
        }
        afterNeighbour = true;
        previousX = x;
        previousY = y;
    });
}

}  // namespace

const PenTipCache& PenTipCache::For(int requested, qsizetype requestedPixelsPerLine) {
    if (width == requested && pixelsPerLine == requestedPixelsPerLine) return *this;
    tip = PenTip(requested);
    width = requested;
    pixelsPerLine = requestedPixelsPerLine;
    const auto inTip = [this](int dx, int dy) {
        return std::any_of(tip.begin(), tip.end(), [&](const PenTipOffset& o) { return o.dx == dx && o.dy == dy; });
    };
    const auto linear = [this](const std::vector<PenTipOffset>& offsets) {
        std::vector<qsizetype> result;
        for (const PenTipOffset& o : offsets) result.push_back(o.dy * pixelsPerLine + o.dx);
        return result;
    };
    for (int stepY = -1; stepY <= 1; ++stepY)
        for (int stepX = -1; stepX <= 1; ++stepX) {
            const int index = (stepY + 1) * 3 + stepX + 1;
            leading[index].clear();
            for (const PenTipOffset& o : tip)
                if (!inTip(o.dx + stepX, o.dy + stepY)) leading[index].push_back(o);
            linearLeading[index] = linear(leading[index]);
        }
    linearTip = linear(tip);
    return *this;
}

TCanvas::TCanvas(QSize size, std::function<void()> changed)
    : bitmap_(size, QImage::Format_RGB32), changed_(std::move(changed)) {
    bitmap_.fill(Qt::white);
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    const QRgb color = ToQColor(Pen.Color).rgb();
    const int width = std::max(Pen.Width, 1);
    const bool wide = width > 1;
    Stroke(bitmap_, penX_, penY_, x, y, tip_, width, wide, color);
    if (!device_.isNull()) {
        const int deviceWidth = DevicePenWidth(width, ratio_);
        Stroke(device_, DeviceTipAnchor(penX_, width, deviceWidth, ratio_),
               DeviceTipAnchor(penY_, width, deviceWidth, ratio_), DeviceTipAnchor(x, width, deviceWidth, ratio_),
               DeviceTipAnchor(y, width, deviceWidth, ratio_), deviceTip_, deviceWidth, wide, color);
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
}
