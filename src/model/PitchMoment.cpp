#include "model/PitchMoment.h"

#include "core/CheckedArithmetic.h"

namespace {

// Each constant keeps the width it is stored in; the widths decide the last bits.
constexpr double kMetresPerSecondPerKmh = 0.2777777777777778;  // the double nearest 1/3.6
constexpr float kPressurePerSpeedSquared = 0.0625f;            // kp/m² per m²/s²
constexpr double kMomentCoefficient = 0.03;

// The operations of the steps: plain, or checked so that a fault is raised at
// the operation that causes it.
struct PlainOperations {
    static Extended Multiply(Extended a, Extended b) { return a * b; }
    static Extended Divide(Extended a, Extended b) { return a / b; }
};

struct CheckedOperations {
    static Extended Multiply(Extended a, Extended b) { return CheckedMultiply(a, b); }
    static Extended Divide(Extended a, Extended b) { return CheckedDivide(a, b); }
};

template <class Operations>
Extended MomentSteps(double area, double span, double speed) {
    // Extended product, rounded once to double: the speed in m/s.
    const Extended v = RoundToDouble(Operations::Multiply(speed, kMetresPerSecondPerKmh));
    Extended t = Operations::Multiply(v, v);
    t = Operations::Multiply(t, kPressurePerSpeedSquared);
    t = Operations::Multiply(t, area);
    const Extended chord = Operations::Divide(area, span);
    t = Operations::Multiply(t, chord);
    return Operations::Multiply(t, kMomentCoefficient);
}

// Out of line, so that the plain steps keep none of their intermediates for it.
[[gnu::noinline, gnu::cold]] Extended CheckedMomentSteps(double area, double span, double speed) {
    return MomentSteps<CheckedOperations>(area, span, speed);
}

}  // namespace

// Checking every step doubles the time of the moment, which the chart computes
// 101 times per curve. A fault in any step leaves an infinity or NaN that
// every later product keeps, so the plain steps run first and only a result
// that is not finite runs them again checked: that run raises the fault at
// its operation, or passes on the infinity of an infinite speed.
Extended PitchMoment(double area, double span, double speed) {
    const Extended moment = MomentSteps<PlainOperations>(area, span, speed);
    if (IsFinite(moment)) [[likely]]
        return moment;
    return CheckedMomentSteps(area, span, speed);
}
