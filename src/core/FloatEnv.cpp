#include "core/FloatEnv.h"

#include "core/Exceptions.h"

#include <cfenv>
#include <cstdint>

namespace {

#if defined(__i386__) || defined(__x86_64__)
// x87 control word: all exceptions masked (bits 0-5), 64-bit significand
// (bits 8-9 = 11), round to nearest (bits 10-11 = 00).
constexpr std::uint16_t kX87ControlWord = 0x037F;
// SSE control/status: all exceptions masked, round to nearest, no flush-to-zero.
constexpr std::uint32_t kMxcsr = 0x1F80;
#endif

struct FaultText {
    FloatFault fault;
    const char* message;
};

constexpr FaultText kFaultTexts[] = {
    {FloatFault::InvalidOp, "Ungültige Gleitkommaoperation"},
    {FloatFault::ZeroDivide, "Gleitkommadivision durch Null"},
    {FloatFault::Overflow, "Gleitkommaüberlauf"},
};

const char* MessageOf(FloatFault fault) {
    for (const auto& entry : kFaultTexts)
        if (entry.fault == fault) return entry.message;
    return "";
}

}  // namespace

void ResetFloatEnvironment() noexcept {
#if defined(__i386__) || defined(__x86_64__)
    std::uint16_t cw = kX87ControlWord;
    std::uint32_t mxcsr = kMxcsr;
    asm volatile("fninit\n\tfldcw %0" : : "m"(cw));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
#else
    // The double unit that the software extended type converts through:
    // round to nearest, denormals kept (no flush to zero), no traps, no flags.
    std::fesetenv(FE_DFL_ENV);
#endif
}

void RaiseFloatFault(FloatFault fault) {
    ResetFloatEnvironment();
    const char* message = MessageOf(fault);
    switch (fault) {
    case FloatFault::InvalidOp:
        throw EInvalidOp(message);
    case FloatFault::ZeroDivide:
        throw EZeroDivide(message);
    case FloatFault::Overflow:
        throw EOverflow(message);
    }
    throw EMathError(message);
}
