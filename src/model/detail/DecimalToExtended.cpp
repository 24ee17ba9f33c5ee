#include "model/detail/DecimalToExtended.h"

#if defined(PITCHMOMENT_X87_EXTENDED)

#include "model/detail/CanonicalDecimal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

}  // namespace

std::optional<Extended> DecimalToExtended(std::string_view digits, std::int64_t exponent) {
    // "<digits>e<exponent>": nothing the reader could take another way. Entry
    // texts fit the buffer on the stack.
    constexpr std::size_t kExponentRoom = 24;
    std::array<char, 64> shortText;
    std::string longText;
    char* canonical = shortText.data();
    if (digits.size() + kExponentRoom > shortText.size()) {
        longText.resize(digits.size() + kExponentRoom);
        canonical = longText.data();
    }
    char* end = std::copy(digits.begin(), digits.end(), canonical);
    *end++ = 'e';
    end = std::to_chars(end, canonical + digits.size() + kExponentRoom - 1, exponent).ptr;
    *end = '\0';

    const int savedErrno = errno;
    const int flagsBefore = std::fetestexcept(kFaultFlags);

    long double value = ReadCanonicalDecimal(canonical);
    if (value == std::numeric_limits<long double>::max()) {
        // Rounded down to the largest value: whether the exact magnitude lies
        // above it shows when rounding upwards.
        const int rounding = std::fegetround();
        std::fesetround(FE_UPWARD);
        if (std::isinf(ReadCanonicalDecimal(canonical))) value = HUGE_VALL;
        std::fesetround(rounding);
    }

    // The reader signals overflow and underflow through errno and the flags;
    // here they are answers, not faults.
    const int newFlags = std::fetestexcept(kFaultFlags) & ~flagsBefore;
    if (newFlags != 0) std::feclearexcept(newFlags);
    errno = savedErrno;

    if (std::isinf(value)) return std::nullopt;
    return value;
}

#else

// MPFR reads it for the software type; it touches neither errno nor the
// hardware's flags.
std::optional<Extended> DecimalToExtended(std::string_view digits, std::int64_t exponent) {
    return SoftExtendedFromDecimal(digits, exponent);
}

#endif
