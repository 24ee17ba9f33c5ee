#include "chart/ChartCoordinate.h"

#include <cmath>
#include <limits>

std::int32_t TruncateToPixel(long double coordinate) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Both bounds are exact in extended precision; everything strictly between
    // them truncates into the range, so the cast below is always defined.
    constexpr long double kAboveMax = static_cast<long double>(Limits::max()) + 1.0L;
    constexpr long double kBelowMin = static_cast<long double>(Limits::min()) - 1.0L;
    if (std::isnan(coordinate)) return 0;
    if (coordinate >= kAboveMax) return Limits::max();
    if (coordinate <= kBelowMin) return Limits::min();
    return static_cast<std::int32_t>(coordinate);
}
