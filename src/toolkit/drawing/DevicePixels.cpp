#include "toolkit/drawing/DevicePixels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

// floor for values well inside the 64-bit range. std::floor on long double
// switches the x87 rounding mode twice per call, which cost more than the
// whole line drawn with its result: round in the current mode instead and
// step down where that went up.
std::int64_t FloorToInt(long double value) {
    const long long rounded = std::llrintl(value);
    return rounded > value ? rounded - 1 : rounded;
}

std::int64_t FloorToInt(double value) {
    const auto truncated = static_cast<std::int64_t>(value);
    return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
}

// Whether (logical + a half) × ratio + a half is exact in a double: true for
// ratios of at most 16 significant bits (1.25, 1.5, 2, ...) between 1/1024
// and 1024 and positions within 32 bits, which the product and the sum then
// fit with bits to spare. Exact there, a double gives what the extended
// format gives, without its cost.
bool ExactInDouble(std::int64_t logical, double ratio) {
    constexpr std::uint64_t kLowMantissaBits = (std::uint64_t{1} << 37) - 1;
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    return (std::bit_cast<std::uint64_t>(ratio) & kLowMantissaBits) == 0 && ratio > 0x1p-10 && ratio < 0x1p10 &&
           logical > -kLimit && logical < kLimit;
}

}  // namespace

int DevicePenWidth(int logicalWidth, double ratio) {
    return std::max(1, static_cast<int>(std::floor(std::max(logicalWidth, 1) * ratio + 0.5)));
}

std::int64_t DeviceTipAnchor(std::int64_t logical, int logicalWidth, int deviceWidth, double ratio) {
    const bool pixelCentre = logicalWidth <= 1 || logicalWidth % 2 != 0;
    // Even device tips are centred on a pixel corner, odd ones on a pixel
    // centre: take the nearest of those.
    const bool pixelCorner = deviceWidth % 2 == 0;
    if (ExactInDouble(logical, ratio)) {
        const double scaled = (static_cast<double>(logical) + (pixelCentre ? 0.5 : 0.0)) * ratio;
        return FloorToInt(pixelCorner ? scaled + 0.5 : scaled);
    }
    const long double scaled = (static_cast<long double>(logical) + (pixelCentre ? 0.5L : 0.0L)) * ratio;
    return FloorToInt(pixelCorner ? scaled + 0.5L : scaled);
}

QSize DeviceSize(QSize logical, double ratio) {
    return {static_cast<int>(std::ceil(logical.width() * ratio - 1e-9)),
            static_cast<int>(std::ceil(logical.height() * ratio - 1e-9))};
}

QImage ResampleNearest(const QImage& source, QSize size) {
    QImage result(size, QImage::Format_RGB32);
    const QImage from = source.convertToFormat(QImage::Format_RGB32);
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> columns(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[static_cast<std::size_t>(x)] =
            std::min(from.width() - 1, static_cast<int>((x + 0.5) * from.width() / size.width()));
    for (int y = 0; y < size.height(); ++y) {
        const int sourceRow = std::min(from.height() - 1, static_cast<int>((y + 0.5) * from.height() / size.height()));
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(sourceRow));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x) out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
    return result;
}
