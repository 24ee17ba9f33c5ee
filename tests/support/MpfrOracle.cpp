#include "support/MpfrOracle.h"

#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr mpfr_prec_t kExtendedPrecision = 64;
// MPFR writes x = m × 2^e with 0.5 <= m < 1: the extended format's largest
// value has e = 16384, its smallest denormal (2^-16445) e = -16444.
constexpr mpfr_exp_t kExtendedEmax = 16384;
constexpr mpfr_exp_t kExtendedEmin = -16444;

// Switches MPFR to the extended format's exponent range for one reading.
class ExtendedRange {
public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(kExtendedEmin);
        mpfr_set_emax(kExtendedEmax);
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }

private:
    mpfr_exp_t emin_, emax_;
};

class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(x_, precision); }
    ~Number() { mpfr_clear(x_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return x_; }

private:
    mpfr_t x_;
};

long double ReadRounded(const std::string& text, mpfr_rnd_t rounding) {
    ExtendedRange range;
    Number x(kExtendedPrecision);
    int ternary = mpfr_strtofr(x.get(), text.c_str(), nullptr, 10, rounding);
    ternary = mpfr_check_range(x.get(), ternary, rounding);
    mpfr_subnormalize(x.get(), ternary, rounding);
    return mpfr_get_ld(x.get(), MPFR_RNDN);
}

// Every digit of x: a value of p bits with binary exponent e has at most
// p + |e| significant decimal digits.
std::string ExactScientific(mpfr_ptr x) {
    const size_t digits = static_cast<size_t>(mpfr_get_prec(x) + std::labs(mpfr_get_exp(x)) + 2);
    mpfr_exp_t exponent = 0;
    char* raw = mpfr_get_str(nullptr, &exponent, 10, digits, x, MPFR_RNDN);
    std::string text(raw);
    mpfr_free_str(raw);
    std::string sign;
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    return sign + text.substr(0, 1) + "." + (text.size() > 1 ? text.substr(1) : "0") + "e" +
           std::to_string(exponent - 1);
}

}  // namespace

OracleReading OracleRead(const std::string& text) {
    OracleReading reading;
    reading.value = ReadRounded(text, MPFR_RNDN);
    // The exact magnitude is above the largest value exactly when rounding
    // it away from zero overflows.
    reading.exceeds = std::isinf(ReadRounded(text, MPFR_RNDA));
    return reading;
}

OracleDigits OracleRoundToDigits(long double magnitude, int digits) {
    Number x(kExtendedPrecision);
    mpfr_set_ld(x.get(), magnitude, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* raw = mpfr_get_str(nullptr, &exponent, 10, static_cast<size_t>(digits), x.get(), MPFR_RNDN);
    OracleDigits result{raw, static_cast<long>(exponent - 1)};
    mpfr_free_str(raw);
    return result;
}

std::string OracleExactDecimal(long double x) {
    Number n(kExtendedPrecision);
    mpfr_set_ld(n.get(), x, MPFR_RNDN);
    return ExactScientific(n.get());
}

std::string OracleNearMidpointAbove(long double x, int offset) {
    // (x + next) / 2 + offset × ulp / 1024 is exact in 76 bits, in MPFR's
    // default (unbounded) exponent range, where the value above the largest
    // extended value is 2^16384.
    Number point(kExtendedPrecision + 12);
    mpfr_set_ld(point.get(), x, MPFR_RNDN);
    Number next(kExtendedPrecision);
    mpfr_set_ld(next.get(), x, MPFR_RNDN);
    mpfr_nextabove(next.get());
    Number ulp(kExtendedPrecision);
    mpfr_sub(ulp.get(), next.get(), point.get(), MPFR_RNDN);
    mpfr_add(point.get(), point.get(), next.get(), MPFR_RNDN);
    mpfr_div_2ui(point.get(), point.get(), 1, MPFR_RNDN);
    mpfr_div_2ui(ulp.get(), ulp.get(), 10, MPFR_RNDN);
    if (offset > 0) mpfr_add(point.get(), point.get(), ulp.get(), MPFR_RNDN);
    if (offset < 0) mpfr_sub(point.get(), point.get(), ulp.get(), MPFR_RNDN);
    return ExactScientific(point.get());
}

long double OraclePitchMoment(double area, double span, double speed) {
    // The speed in m/s: an extended product, then rounded to double.
    Number product(kExtendedPrecision), v(53), t(kExtendedPrecision), chord(kExtendedPrecision);
    mpfr_set_d(product.get(), speed, MPFR_RNDN);
    mpfr_mul_d(product.get(), product.get(), 0.2777777777777778, MPFR_RNDN);
    mpfr_set(v.get(), product.get(), MPFR_RNDN);
    mpfr_sqr(t.get(), v.get(), MPFR_RNDN);
    mpfr_mul_d(t.get(), t.get(), 0.0625, MPFR_RNDN);
    mpfr_mul_d(t.get(), t.get(), area, MPFR_RNDN);
    mpfr_set_d(chord.get(), area, MPFR_RNDN);
    mpfr_div_d(chord.get(), chord.get(), span, MPFR_RNDN);
    mpfr_mul(t.get(), t.get(), chord.get(), MPFR_RNDN);
    mpfr_mul_d(t.get(), t.get(), 0.03, MPFR_RNDN);
    return mpfr_get_ld(t.get(), MPFR_RNDN);
}
