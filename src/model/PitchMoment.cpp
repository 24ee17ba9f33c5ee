#include "model/PitchMoment.h"

#include "core/FloatEnv.h"

#include <cmath>

namespace {

// Each constant keeps the width it is stored in; the widths decide the last bits.
constexpr double kMetresPerSecondPerKmh = 0.2777777777777778;  // the double nearest 1/3.6
constexpr float kPressurePerSpeedSquared = 0.0625f;            // kp/m² per m²/s²
constexpr double kMomentCoefficient = 0.03;

}  // namespace

long double PitchMoment(double area, double span, double speed) {
    // Extended product, rounded once to double: the speed in m/s.
    const long double v = RoundToDouble(static_cast<long double>(speed) * kMetresPerSecondPerKmh);
    long double t = v * v;
    t = t * kPressurePerSpeedSquared;
    t = t * area;
    const long double chord = CheckedDivide(area, span);
    t = t * chord;
    t = t * kMomentCoefficient;
    // Only products follow the division, so a NaN here comes from inf × 0
    // (an infinite speed with area 0): the invalid operation of that product.
    if (std::isnan(t) && !std::isnan(area) && !std::isnan(span) && !std::isnan(speed))
        RaiseFloatFault(FloatFault::InvalidOp);
    return t;
}
