#pragma once
// The checked operations that turn the three trapped conditions (invalid
// operation, division by zero, overflow) into exceptions at the operation
// that causes them, for either extended type: the x87 long double and the
// software type (core/SoftExtended.h); core/Extended.h says which one the
// program uses.
//
// The hardware traps stay masked: throwing from a signal handler is undefined,
// and the GUI libraries legitimately compute infinities. Instead the program's
// own operations test for the condition and raise the matching EMathError.
//
// They are inline: they sit in the innermost loops of the chart, and passing
// extended values to a call costs more than the checks. Every extended
// operation whose operands come from an entry or a label goes through one of
// them, so a fault stops the calculation at the operation that causes it
// instead of travelling on as an infinity.

#include "core/FloatEnv.h"

#include <cmath>
#include <concepts>
#include <type_traits>

class SoftExtended;

template <class T>
concept ExtendedType = std::same_as<T, long double> || std::same_as<T, SoftExtended>;

// What the checks ask of the x87 type. The software type declares the same
// beside itself, where argument-dependent lookup finds them.
inline bool IsNan(long double x) {
    return std::isnan(x);
}
inline bool IsInf(long double x) {
    return std::isinf(x);
}
inline bool IsFinite(long double x) {
    return std::isfinite(x);
}
inline double NearestDouble(long double x) {
    return static_cast<double>(x);
}

namespace detail {

// The fault behind a result that is not finite: NaN (inf x 0, inf - inf, a NaN
// operand) is an invalid operation, infinity from finite operands an overflow.
// An infinite operand gives an infinite result without a fault, as on the x87.
template <ExtendedType T>
T CheckNonFinite(T result, T a, T b) {
    if (IsNan(result)) RaiseFloatFault(FloatFault::InvalidOp);
    if (IsFinite(a) && IsFinite(b)) RaiseFloatFault(FloatFault::Overflow);
    return result;
}

template <ExtendedType T>
T CheckedResult(T result, T a, T b) {
    if (!IsFinite(result)) [[unlikely]]
        return CheckNonFinite(result, a, b);
    return result;
}

}  // namespace detail

// Rounds an extended value to double. A finite value beyond the double range
// raises EOverflow, a value below it becomes a denormal or zero silently. An
// infinity passes, as on the x87: the operation that made it has raised already.
template <ExtendedType T>
double RoundToDouble(T value) {
    const double rounded = NearestDouble(value);
    if (std::isinf(rounded) && !IsInf(value)) [[unlikely]]
        RaiseFloatFault(FloatFault::Overflow);
    if (std::isnan(rounded)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    return rounded;
}

// a / b in extended precision: x/0 raises EZeroDivide, 0/0 (and inf/inf)
// EInvalidOp, a finite quotient beyond the extended range EOverflow.
// The second operand converts to the first's type, as with the built-in operators.
template <ExtendedType T>
T CheckedDivide(T dividend, std::type_identity_t<T> divisor) {
    if (IsNan(dividend) || IsNan(divisor)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    if (divisor == T(0)) [[unlikely]]
        RaiseFloatFault(dividend == T(0) ? FloatFault::InvalidOp : FloatFault::ZeroDivide);
    if (IsInf(dividend) && IsInf(divisor)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    const T quotient = dividend / divisor;
    if (IsInf(quotient) && !IsInf(dividend)) [[unlikely]]
        RaiseFloatFault(FloatFault::Overflow);
    return quotient;
}

// a * b, a + b and a - b in extended precision, raising EOverflow or EInvalidOp
// as above; a result below the extended range becomes a denormal or zero silently.
template <ExtendedType T>
T CheckedMultiply(T a, std::type_identity_t<T> b) {
    return detail::CheckedResult(a * b, a, b);
}

template <ExtendedType T>
T CheckedAdd(T a, std::type_identity_t<T> b) {
    return detail::CheckedResult(a + b, a, b);
}

template <ExtendedType T>
T CheckedSubtract(T a, std::type_identity_t<T> b) {
    return detail::CheckedResult(a - b, a, b);
}
