#pragma once
// The floating-point environment every calculation runs in, and the checked
// operations that turn the three trapped conditions (invalid operation,
// division by zero, overflow) into exceptions at the operation that causes them.
//
// The hardware traps stay masked: throwing from a signal handler is undefined,
// and the GUI libraries legitimately compute infinities. Instead the program's
// own operations test for the condition and raise the matching EMathError.
// The same checks serve the x87 long double and the software type
// (core/SoftExtended.h); core/Extended.h says which one the program uses.

#include <cmath>

// The x87 long double is the program's extended type unless the build asks
// for the software one.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(PITCHMOMENT_SOFT_EXTENDED)
#define PITCHMOMENT_X87_EXTENDED 1
#endif

enum class FloatFault { InvalidOp, ZeroDivide, Overflow };

// Extended precision (64-bit significand) on the x87, round to nearest even,
// denormals kept, all hardware traps masked, every status flag cleared, the
// x87 register stack empty.
void ResetFloatEnvironment() noexcept;

// Throws the exception class that belongs to the fault, with its German message.
// The environment is reset first, so the next calculation starts clean.
[[noreturn]] void RaiseFloatFault(FloatFault fault);

// The checked operations are inline: they sit in the innermost loops of the
// chart, and passing extended values to a call costs more than the checks.
// Every extended operation whose operands come from an entry or a label goes
// through one of them, so a fault stops the calculation at the operation that
// causes it instead of travelling on as an infinity.
//
// The checks below work on any extended type T that has IsNan, IsInf and
// IsFinite; the public operations are overloads for each type. The software
// type's are found where it is declared, the x87 ones must come first.
#if defined(PITCHMOMENT_X87_EXTENDED)
inline bool IsNan(long double x) {
    return std::isnan(x);
}
inline bool IsInf(long double x) {
    return std::isinf(x);
}
inline bool IsFinite(long double x) {
    return std::isfinite(x);
}
#endif

namespace detail {

// A finite value beyond the double range raises EOverflow, a value below it
// becomes a denormal or zero silently. An infinity passes, as on the x87: the
// operation that made it has raised already.
template <class T>
double CheckRoundedToDouble(T value, double rounded) {
    if (std::isinf(rounded) && !IsInf(value)) [[unlikely]]
        RaiseFloatFault(FloatFault::Overflow);
    if (std::isnan(rounded)) [[unlikely]]
        RaiseFloatFault(FloatFault::InvalidOp);
    return rounded;
}

// x/0 raises EZeroDivide, 0/0 (and inf/inf) EInvalidOp, a finite quotient
// beyond the extended range EOverflow.
template <class T>
T CheckedQuotient(T dividend, T divisor) {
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

// The fault behind a result that is not finite: NaN (inf x 0, inf - inf, a NaN
// operand) is an invalid operation, infinity from finite operands an overflow.
// An infinite operand gives an infinite result without a fault, as on the x87.
template <class T>
T CheckNonFinite(T result, T a, T b) {
    if (IsNan(result)) RaiseFloatFault(FloatFault::InvalidOp);
    if (IsFinite(a) && IsFinite(b)) RaiseFloatFault(FloatFault::Overflow);
    return result;
}

template <class T>
T CheckedResult(T result, T a, T b) {
    if (!IsFinite(result)) [[unlikely]]
        return CheckNonFinite(result, a, b);
    return result;
}

}  // namespace detail

#if defined(PITCHMOMENT_X87_EXTENDED)

// Rounds an extended value to double; see detail::CheckRoundedToDouble.
inline double RoundToDouble(long double value) {
    return detail::CheckRoundedToDouble(value, static_cast<double>(value));
}

// a / b in extended precision; see detail::CheckedQuotient.
inline long double CheckedDivide(long double dividend, long double divisor) {
    return detail::CheckedQuotient(dividend, divisor);
}

// a * b, a + b and a - b in extended precision, raising EOverflow or EInvalidOp
// as above; a result below the extended range becomes a denormal or zero silently.
inline long double CheckedMultiply(long double a, long double b) {
    return detail::CheckedResult(a * b, a, b);
}

inline long double CheckedAdd(long double a, long double b) {
    return detail::CheckedResult(a + b, a, b);
}

inline long double CheckedSubtract(long double a, long double b) {
    return detail::CheckedResult(a - b, a, b);
}

#endif
