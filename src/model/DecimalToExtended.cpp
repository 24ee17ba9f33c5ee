#include "model/DecimalToExtended.h"

#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// The C library's reader, pinned to the C locale whatever the process locale
// is. glibc's strtold_l is correctly rounded for the extended format in the
// current rounding mode and returns denormals.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

long double ReadCanonical(const char* text) {
    return strtold_l(text, nullptr, CLocale());
}

}  // namespace

std::optional<long double> DecimalToExtended(std::string_view digits, std::int64_t exponent) {
    // "<digits>e<exponent>": nothing the reader could take another way.
    std::string canonical;
    canonical.reserve(digits.size() + 24);
    canonical.append(digits);
    canonical.push_back('e');
    char exponentText[24];
    const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent);
    canonical.append(exponentText, written.ptr);

    const int savedErrno = errno;
    const int flagsBefore = std::fetestexcept(kFaultFlags);

    long double value = ReadCanonical(canonical.c_str());
    if (value == std::numeric_limits<long double>::max()) {
        // Rounded down to the largest value: whether the exact magnitude lies
        // above it shows when rounding upwards.
        const int rounding = std::fegetround();
        std::fesetround(FE_UPWARD);
        if (std::isinf(ReadCanonical(canonical.c_str()))) value = HUGE_VALL;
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
