#pragma once
// The pitching moment of a wing, in kpm, with the unit factors its callers apply.

#include "core/Extended.h"

// km/h per mph. Callers form mph * kKmhPerMph in extended precision and round
// the product to double (RoundToDouble) before passing it as a speed.
inline constexpr double kKmhPerMph = 1.60934;

// Nm per kpm. Callers multiply the unrounded moment by it in extended
// precision and round only where the value is displayed.
inline constexpr double kNewtonMetresPerKpm = 9.81;

// Moment in kpm of a wing of the given area (m²) and span (m) at the given
// airspeed (km/h), in extended precision and never rounded to double.
// Span 0 raises EZeroDivide, or EInvalidOp when the area is 0 as well.
Extended PitchMoment(double area, double span, double speed);
