#pragma once
// The eight-colour cycle of the chart's curves.

#include "core/Color.h"

#include <cstdint>
#include <string_view>

// 0 at start; 0 to 7 between calculations. Written only by NextCurveColor.
extern std::int32_t CurveColorIndex;

// Steps CurveColorIndex and returns the colour for its new value; black sets it back to 0.
TColor NextCurveColor();

// The German name of a colour of the cycle; empty for any other colour.
std::string_view CurveColorName(TColor color);
