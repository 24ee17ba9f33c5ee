#include "chart/CurveColors.h"

#include <iterator>

std::int32_t CurveColorIndex = 0;

namespace {

// The colour for each new value of CurveColorIndex, 1 to 8; the last one
// closes the cycle.
constexpr TColor kCurveColors[] = {
    clRed, clGreen, clBlue, clPurple, clYellow, clLime, clFuchsia, clBlack,
};

}  // namespace

TColor NextCurveColor() {
    ++CurveColorIndex;
    const TColor color = kCurveColors[CurveColorIndex - 1];
    if (CurveColorIndex == static_cast<std::int32_t>(std::size(kCurveColors))) CurveColorIndex = 0;
    return color;
}
