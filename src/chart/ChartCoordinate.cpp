#include "chart/ChartCoordinate.h"

#include <limits>

namespace {

#if defined(PITCHMOMENT_X87_EXTENDED)
std::int32_t Truncated(long double coordinate) {
    return static_cast<std::int32_t>(coordinate);
}
#else
std::int32_t Truncated(SoftExtended coordinate) {
    return static_cast<std::int32_t>(TruncateToInteger(coordinate));
}
#endif

}  // namespace

std::int32_t TruncateToPixel(Extended coordinate) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Both bounds are exact in extended precision; everything strictly between
    // them truncates into the range, so the truncation below is always defined.
    const Extended kAboveMax = static_cast<double>(Limits::max()) + 1.0;
    const Extended kBelowMin = static_cast<double>(Limits::min()) - 1.0;
    if (IsNan(coordinate)) return 0;
    if (coordinate >= kAboveMax) return Limits::max();
    if (coordinate <= kBelowMin) return Limits::min();
    return Truncated(coordinate);
}
