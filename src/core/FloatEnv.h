#pragma once
// The floating-point environment every calculation runs in, and the fault
// that the checked operations (core/CheckedArithmetic.h) raise.

enum class FloatFault { InvalidOp, ZeroDivide, Overflow };

// Extended precision (64-bit significand) on the x87, round to nearest even,
// denormals kept, all hardware traps masked, every status flag cleared, the
// x87 register stack empty.
void ResetFloatEnvironment() noexcept;

// Throws the exception class that belongs to the fault, with its German message.
// The environment is reset first, so the next calculation starts clean.
[[noreturn]] void RaiseFloatFault(FloatFault fault);
