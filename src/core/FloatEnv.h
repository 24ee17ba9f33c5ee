#pragma once
// The floating-point environment every calculation runs in, and the checked
// operations that turn the three trapped conditions (invalid operation,
// division by zero, overflow) into exceptions at the operation that causes them.
//
// The hardware traps stay masked: throwing from a signal handler is undefined,
// and the GUI libraries legitimately compute infinities. Instead the program's
// own operations test for the condition and raise the matching EMathError.

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit extended format");

enum class FloatFault { InvalidOp, ZeroDivide, Overflow };

// Extended precision (64-bit significand), round to nearest even, all
// hardware traps masked, every status flag cleared, the x87 register stack empty.
void ResetFloatEnvironment() noexcept;

// Throws the exception class that belongs to the fault, with its German message.
// The environment is reset first, so the next calculation starts clean.
[[noreturn]] void RaiseFloatFault(FloatFault fault);

// The two checked operations are inline: they sit in the innermost loops of
// the chart, and passing extended values to a call costs more than the checks.

// Rounds an extended value to double; a finite value beyond the double range
// raises EOverflow, a value below it becomes a denormal or zero silently.
inline double RoundToDouble(long double value) {
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value)) [[unlikely]]
        RaiseFloatFault(FloatFault::Overflow);
    if (std::isnan(rounded)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    return rounded;
}

// a / b in extended precision: x/0 raises EZeroDivide, 0/0 (and inf/inf) EInvalidOp,
// a finite quotient beyond the extended range EOverflow.
inline long double CheckedDivide(long double dividend, long double divisor) {
    if (std::isnan(dividend) || std::isnan(divisor)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    if (divisor == 0.0L) [[unlikely]]
        RaiseFloatFault(dividend == 0.0L ? FloatFault::InvalidOp : FloatFault::ZeroDivide);
    if (std::isinf(dividend) && std::isinf(divisor)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    const long double quotient = dividend / divisor;
    if (std::isinf(quotient) && !std::isinf(dividend)) [[unlikely]]
        RaiseFloatFault(FloatFault::Overflow);
    return quotient;
}
