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

// The checked operations are inline: they sit in the innermost loops of the
// chart, and passing extended values to a call costs more than the checks.
// Every extended operation whose operands come from an entry or a label goes
// through one of them, so a fault stops the calculation at the operation that
// causes it instead of travelling on as an infinity.

// Rounds an extended value to double; a finite value beyond the double range
// raises EOverflow, a value below it becomes a denormal or zero silently. An
// infinity passes, as on the x87: the operation that made it has raised already.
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

namespace detail {

// The fault behind a result that is not finite: NaN (inf x 0, inf - inf, a NaN
// operand) is an invalid operation, infinity from finite operands an overflow.
// An infinite operand gives an infinite result without a fault, as on the x87.
inline long double CheckNonFinite(long double result, long double a, long double b) {
    if (std::isnan(result)) RaiseFloatFault(FloatFault::InvalidOp);
    if (std::isfinite(a) && std::isfinite(b)) RaiseFloatFault(FloatFault::Overflow);
    return result;
}

}  // namespace detail

// a * b, a + b and a - b in extended precision, raising EOverflow or EInvalidOp
// as above; a result below the extended range becomes a denormal or zero silently.
inline long double CheckedMultiply(long double a, long double b) {
    const long double product = a * b;
    if (!std::isfinite(product)) [[unlikely]]
        return detail::CheckNonFinite(product, a, b);
    return product;
}

inline long double CheckedAdd(long double a, long double b) {
    const long double sum = a + b;
    if (!std::isfinite(sum)) [[unlikely]]
        return detail::CheckNonFinite(sum, a, b);
    return sum;
}

inline long double CheckedSubtract(long double a, long double b) {
    const long double difference = a - b;
    if (!std::isfinite(difference)) [[unlikely]]
        return detail::CheckNonFinite(difference, a, b);
    return difference;
}
