#include "chart/CurveColors.h"

#include <iterator>

std::int32_t CurveColorIndex = 0;

namespace {

struct CurveColor {
    TColor color;
    const char* name;  // German, as a screen reader says it
};

// The colour for each new value of CurveColorIndex, 1 to 8; the last one
// closes the cycle.
constexpr CurveColor kCurveColors[] = {
    {clRed, "Rot"},     {clGreen, "Grün"},    {clBlue, "Blau"},       {clPurple, "Violett"},
    {clYellow, "Gelb"}, {clLime, "Hellgrün"}, {clFuchsia, "Magenta"}, {clBlack, "Schwarz"},
};

}  // namespace

TColor NextCurveColor() {
    ++CurveColorIndex;
    const TColor color = kCurveColors[CurveColorIndex - 1].color;
    if (CurveColorIndex == static_cast<std::int32_t>(std::size(kCurveColors))) CurveColorIndex = 0;
    return color;
}

std::string_view CurveColorName(TColor color) {
    for (const CurveColor& entry : kCurveColors)
        if (entry.color == color) return entry.name;
    return {};
}
