#include "model/detail/CanonicalDecimal.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The largest extended value written out whole: 4,933 digits, no mark.
// Written while rounding to nearest: mingw's printf follows the rounding
// mode even for an integer, and upwards its last digit comes out one too high.
const std::string& LargestDigits() {
    static const std::string digits = [] {
        const int rounding = std::fegetround();
        std::fesetround(FE_TONEAREST);
        std::string text(5000, '\0');
        text.resize(static_cast<std::size_t>(__mingw_snprintf(text.data(), text.size(), "%.0Lf", LDBL_MAX)));
        std::fesetround(rounding);
        return text;
    }();
    return digits;
}

// Whether "<digits>e<exponent>" is exactly more than the largest value.
bool AboveLargest(std::string_view text) {
    const std::size_t e = text.find('e');
    std::string_view digits = text.substr(0, e);
    long long exponent = std::strtoll(std::string(text.substr(e + 1)).c_str(), nullptr, 10);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
    const std::string& largest = LargestDigits();
    const long long length = static_cast<long long>(digits.size()) + exponent;
    if (length != static_cast<long long>(largest.size())) return length > static_cast<long long>(largest.size());
    const int order = digits.compare(0, largest.size(), largest, 0, std::min(digits.size(), largest.size()));
    if (order != 0) return order > 0;
    // Equal as far as the shorter goes: more digits are a fraction beyond it.
    return digits.size() > largest.size();
}

}  // namespace

// mingw-w64's own reader (David Gay's gdtoa, not the system's C runtime,
// which has no extended format): correctly rounded to nearest for the x87
// format. It knows no locale but for the decimal point, which the text never
// holds. In other rounding modes its results are not to be trusted (upwards
// it gives less than the largest value for a text above it), so it always
// reads to nearest; the one upward reading asked of it, whether the text
// lies beyond the largest value, is answered here from the exact digits.
long double ReadCanonicalDecimal(const char* text) {
    const int rounding = std::fegetround();
    if (rounding == FE_TONEAREST) return __mingw_strtold(text, nullptr);
    std::fesetround(FE_TONEAREST);
    const long double value = __mingw_strtold(text, nullptr);
    std::fesetround(rounding);
    if (rounding == FE_UPWARD && value == LDBL_MAX && AboveLargest(text)) return HUGE_VALL;
    return value;
}
