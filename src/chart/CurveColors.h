#pragma once
// The eight-colour cycle of the chart's curves.

#include "toolkit/Graphics.h"

#include <cstdint>

// 0 at start; 0 to 7 between calculations. Written only by NextCurveColor.
extern std::int32_t CurveColorIndex;

// Steps CurveColorIndex and returns the colour for its new value; black sets it back to 0.
TColor NextCurveColor();
