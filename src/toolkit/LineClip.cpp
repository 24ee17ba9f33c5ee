/*
 * Cuts a segment to a rectangle by treating it as start + t * (dx, dy) and narrowing the range of
 * t, then turning the two remaining limits back into points.
 */
#include "toolkit/LineClip.h"

#include <algorithm>

std::optional<std::pair<QPointF, QPointF>> ClipSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                                       std::int64_t y1, const QRectF& bounds) {
    // Liang-Barsky: shrink the parameter range [t0, t1] edge by edge.
    const long double dx = static_cast<long double>(x1 - x0);
    const long double dy = static_cast<long double>(y1 - y0);
    long double t0 = 0.0L;
    long double t1 = 1.0L;
    // A point at t lies within an edge when p * t <= q. With bounds 0 to 10 and x running from -10
    // to 30, the left edge gives -10 / -40 = 0.25 and the right edge 20 / 40 = 0.5, which are x =
    // 0 and x = 10.
    const struct {
        long double p;
        long double q;
    } edges[] = {
        {-dx, static_cast<long double>(x0) - bounds.left()},
        {dx, bounds.right() - static_cast<long double>(x0)},
        {-dy, static_cast<long double>(y0) - bounds.top()},
        {dy, bounds.bottom() - static_cast<long double>(y0)},
    };
    for (const auto& edge : edges) {
        // The segment runs parallel to this edge, so no t can cross it: it is outside altogether
        // or not limited here. This also keeps the division below from a zero divisor.
        if (edge.p == 0.0L) {
            if (edge.q < 0.0L) return std::nullopt;
            continue;
        }
        const long double t = edge.q / edge.p;
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        if (edge.p < 0.0L)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // Equal limits pass, so a segment that only touches a corner yields a single point.
        if (t0 > t1) return std::nullopt;
    }
    const auto at = [&](long double t) {
        return QPointF(static_cast<double>(x0 + t * dx), static_cast<double>(y0 + t * dy));
    };
    // Keep an endpoint inside the rectangle exactly as given.
    const QPointF start = t0 == 0.0L ? QPointF(static_cast<double>(x0), static_cast<double>(y0)) : at(t0);
    const QPointF end = t1 == 1.0L ? QPointF(static_cast<double>(x1), static_cast<double>(y1)) : at(t1);
    return std::pair{start, end};
}
