#pragma once
// The floating-point environment every calculation runs in, and the checked
// operations that turn the three trapped conditions (invalid operation,
// division by zero, overflow) into exceptions at the operation that causes them.
//
// The hardware traps stay masked: throwing from a signal handler is undefined,
// and the GUI libraries legitimately compute infinities. Instead the program's
// own operations test for the condition and raise the matching EMathError.

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

enum class FloatFault { InvalidOp, ZeroDivide, Overflow };

// Extended precision (64-bit significand), round to nearest even, all
// hardware traps masked, every status flag cleared, the x87 register stack empty.
void ResetFloatEnvironment() noexcept;

// Throws the exception class that belongs to the fault, with its German message.
// The environment is reset first, so the next calculation starts clean.
[[noreturn]] void RaiseFloatFault(FloatFault fault);

// Rounds an extended value to double; a finite value beyond the double range
// raises EOverflow, a value below it becomes a denormal or zero silently.
double RoundToDouble(long double value);

// a / b in extended precision: x/0 raises EZeroDivide, 0/0 (and inf/inf) EInvalidOp,
// a finite quotient beyond the extended range EOverflow.
long double CheckedDivide(long double dividend, long double divisor);
