#pragma once
// Cutting a line segment to a rectangle, for coordinates far outside it.

#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <utility>

// The part of the segment (x0, y0)-(x1, y1) inside `bounds`, or nothing when
// the segment misses it. Exact enough for any 32-bit endpoints: the
// arithmetic runs in extended precision.
std::optional<std::pair<QPointF, QPointF>> ClipSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                                       std::int64_t y1, const QRectF& bounds);
