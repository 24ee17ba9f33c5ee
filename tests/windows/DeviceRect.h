#pragma once
// Where a control lies in a capture of the window at a display scale.

#include <QRect>
#include <cmath>

// A logical rectangle in device pixels as Qt clips a control's painting to
// it: each edge scaled and rounded, halves up.
inline QRect DeviceRect(const QRect& logical, double scale) {
    const auto edge = [scale](int logicalEdge) { return static_cast<int>(std::floor(logicalEdge * scale + 0.5)); };
    const int left = edge(logical.left());
    const int top = edge(logical.top());
    return QRect(left, top, edge(logical.right() + 1) - left, edge(logical.bottom() + 1) - top);
}
