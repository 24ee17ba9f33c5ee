#pragma once
// The chart's fixed scale, and the conversion of a computed coordinate to a pixel.

#include "core/Extended.h"

#include <cstdint>

// A 400 x 240 bitmap from 20 to 120 km/h and from 0 to 30 kpm, matching the
// axis captions around the image.
inline constexpr int kChartWidth = 400;
inline constexpr int kChartHeight = 240;
inline constexpr int kChartFirstSpeed = 20;  // km/h at the left edge
inline constexpr int kChartLastSpeed = 120;  // km/h at the right edge
inline constexpr int kChartPixelsPerKmh = 4;
inline constexpr int kChartPixelsPerKpm = 8;

// The column of a speed and the row of a moment, in extended precision and
// not yet truncated: callers add any offset first (CheckedAdd). A speed or
// moment read from a text near the top of the extended range overflows here.
inline Extended SpeedColumn(Extended kmh) {
    return CheckedMultiply(CheckedSubtract(kmh, kChartFirstSpeed), kChartPixelsPerKmh);
}
inline Extended MomentRow(Extended kpm) {
    return CheckedSubtract(Extended(kChartHeight), CheckedMultiply(kpm, kChartPixelsPerKpm));
}

// Truncates toward zero to a 32-bit pixel coordinate. Values beyond the
// 32-bit range saturate at its ends and NaN gives 0: such points lie far
// outside the 400 x 240 bitmap, and the line towards them is clipped anyway.
std::int32_t TruncateToPixel(Extended coordinate);
