#pragma once
// Conversion of a computed chart coordinate to a pixel position.

#include <cstdint>

// Truncates toward zero to a 32-bit pixel coordinate. Values beyond the
// 32-bit range saturate at its ends and NaN gives 0: such points lie far
// outside the 400 x 240 bitmap, and the line towards them is clipped anyway.
std::int32_t TruncateToPixel(long double coordinate);
