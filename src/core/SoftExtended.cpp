#include "core/SoftExtended.h"

#include <mpfr.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <string>

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a value as 0.1b…b × 2^e. The extended format's largest value
// has e = 16384, its smallest denormal (2^-16445) e = -16444.
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kEmin = -16444;
// A normal value's biased exponent is e + 16382; below e = -16381 it is a denormal.
constexpr mpfr_exp_t kBiasedFromMpfr = 16382;
constexpr mpfr_exp_t kLowestNormalMpfrExponent = 1 - kBiasedFromMpfr;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kInfinityExponent = 0x7FFF;
// The x87's default NaN ("real indefinite"), the result of every invalid operation.
constexpr ExtendedImage kDefaultNan{0xFFFF, 0xC000000000000000};

static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "MPFR limbs of 32 or 64 bits");
constexpr int kLimbs = 64 / GMP_NUMB_BITS;

// MPFR's exponent range is per thread and shared with anyone else using MPFR;
// each operation sets the extended range and leaves it as it found it.
class ExtendedRange {
public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(kEmin);
        mpfr_set_emax(kEmax);
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

// A 64-bit MPFR number whose significand lives here, on the stack. Loading
// and storing an image is exact.
class Number {
public:
    Number() { mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, kPrecision, limbs_); }
    explicit Number(ExtendedImage image) : Number() { Load(image); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return x_; }

    ExtendedImage Image() const {
        const std::uint16_t sign = mpfr_signbit(x_) ? kSignBit : 0;
        if (mpfr_nan_p(x_)) return kDefaultNan;
        if (mpfr_inf_p(x_)) return {static_cast<std::uint16_t>(sign | kInfinityExponent), kIntegerBit};
        if (mpfr_zero_p(x_)) return {sign, 0};
        std::uint64_t significand = Significand();
        const mpfr_exp_t e = mpfr_get_exp(x_);
        if (e >= kLowestNormalMpfrExponent)
            return {static_cast<std::uint16_t>(sign | (e + kBiasedFromMpfr)), significand};
        // A denormal: subnormalisation has cleared the bits shifted out here.
        significand >>= kLowestNormalMpfrExponent - e;
        return {sign, significand};
    }

private:
    void Load(ExtendedImage image) {
        const int sign = image.Negative() ? -1 : 1;
        std::uint64_t significand = image.significand;
        if (image.Exponent() == kInfinityExponent) {
            const bool infinity = (significand << 1) == 0;
            mpfr_custom_init_set(x_, infinity ? sign * MPFR_INF_KIND : MPFR_NAN_KIND, 0, kPrecision, limbs_);
            return;
        }
        if (significand == 0) {
            mpfr_custom_init_set(x_, sign * MPFR_ZERO_KIND, 0, kPrecision, limbs_);
            return;
        }
        // A denormal has the exponent of the smallest normal value, without
        // the integer bit; MPFR wants the leading one at the top.
        const int shift = std::countl_zero(significand);
        significand <<= shift;
        const mpfr_exp_t e = (image.Exponent() == 0 ? 1 : image.Exponent()) - kBiasedFromMpfr - shift;
        SetSignificand(significand);
        mpfr_custom_init_set(x_, sign * MPFR_REGULAR_KIND, e, kPrecision, limbs_);
    }

    void SetSignificand(std::uint64_t significand) {
        for (int i = 0; i < kLimbs; ++i) limbs_[i] = static_cast<mp_limb_t>(significand >> (i * GMP_NUMB_BITS));
    }

    std::uint64_t Significand() const {
        const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x_));
        std::uint64_t significand = 0;
        for (int i = 0; i < kLimbs; ++i) significand |= static_cast<std::uint64_t>(limbs[i]) << (i * GMP_NUMB_BITS);
        return significand;
    }

    mp_limb_t limbs_[kLimbs] = {};
    mpfr_t x_;
};

using BinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// Rounded once to 64 bits in the extended range, then to the fewer bits of a
// denormal where the result is one: the ternary value keeps that second step
// a correct single rounding of the exact result.
SoftExtended Compute(BinaryOperation operation, SoftExtended a, SoftExtended b) {
    const ExtendedRange range;
    Number x(ImageOf(a)), y(ImageOf(b)), result;
    const int ternary = operation(result.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    return SoftExtended::FromImage(result.Image());
}

// Sign-magnitude order of two images that are not NaN and not both zero.
bool MagnitudeBelow(ExtendedImage a, ExtendedImage b) {
    if (a.Exponent() != b.Exponent()) return a.Exponent() < b.Exponent();
    return a.significand < b.significand;
}

bool IsZero(ExtendedImage image) {
    return image.Exponent() == 0 && image.significand == 0;
}

constexpr SoftExtended kLargest = SoftExtended::FromImage({kInfinityExponent - 1, ~std::uint64_t{0}});

}  // namespace

SoftExtended::SoftExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint16_t sign = (bits >> 63) != 0 ? kSignBit : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        // Infinity, or a NaN made quiet with its payload kept, as fld does.
        const std::uint64_t quiet = fraction == 0 ? 0 : std::uint64_t{1} << 62;
        image_ = {static_cast<std::uint16_t>(sign | kInfinityExponent), kIntegerBit | quiet | (fraction << 11)};
    } else if (exponent == 0 && fraction == 0) {
        image_ = {sign, 0};
    } else if (exponent == 0) {
        // A double denormal is a normal extended value: fraction × 2^-1074.
        const int shift = std::countl_zero(fraction);
        image_ = {static_cast<std::uint16_t>(sign | (ExtendedImage::kBias + 63 - 1074 - shift)), fraction << shift};
    } else {
        image_ = {static_cast<std::uint16_t>(sign | (exponent - 1023 + ExtendedImage::kBias)),
                  kIntegerBit | (fraction << 11)};
    }
}

SoftExtended::SoftExtended(int value) {
    if (value == 0) return;
    const std::uint16_t sign = value < 0 ? kSignBit : 0;
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : value;
    const int shift = std::countl_zero(magnitude);
    image_ = {static_cast<std::uint16_t>(sign | (ExtendedImage::kBias + 63 - shift)), magnitude << shift};
}

SoftExtended::SoftExtended(long double value) {
#if defined(__i386__) || defined(__x86_64__)
    image_ = ImageOf(value);
#else
    // MPFR takes a quad near the top of the range apart with arithmetic that
    // raises the hardware's overflow flag; a conversion leaves no flag behind.
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    const ExtendedRange range;
    Number x;
    const int ternary = mpfr_set_ld(x.get(), value, MPFR_RNDN);
    mpfr_subnormalize(x.get(), ternary, MPFR_RNDN);
    image_ = x.Image();
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
#endif
}

SoftExtended::operator long double() const {
#if defined(__i386__) || defined(__x86_64__)
    return LongDoubleOf(image_);
#else
    const ExtendedRange range;
    Number x(image_);
    return mpfr_get_ld(x.get(), MPFR_RNDN);
#endif
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Compute(mpfr_add, a, b);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Compute(mpfr_sub, a, b);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return Compute(mpfr_mul, a, b);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return Compute(mpfr_div, a, b);
}

bool operator==(SoftExtended a, SoftExtended b) {
    if (IsNan(a) || IsNan(b)) return false;
    if (IsZero(ImageOf(a)) && IsZero(ImageOf(b))) return true;
    return ImageOf(a) == ImageOf(b);
}

bool operator<(SoftExtended a, SoftExtended b) {
    if (IsNan(a) || IsNan(b)) return false;
    const ExtendedImage x = ImageOf(a), y = ImageOf(b);
    if (IsZero(x) && IsZero(y)) return false;
    if (x.Negative() != y.Negative()) return x.Negative();
    return x.Negative() ? MagnitudeBelow(y, x) : MagnitudeBelow(x, y);
}

bool IsNan(SoftExtended x) {
    const ExtendedImage image = ImageOf(x);
    return image.Exponent() == kInfinityExponent && (image.significand << 1) != 0;
}

bool IsInf(SoftExtended x) {
    const ExtendedImage image = ImageOf(x);
    return image.Exponent() == kInfinityExponent && (image.significand << 1) == 0;
}

bool IsFinite(SoftExtended x) {
    return ImageOf(x).Exponent() != kInfinityExponent;
}

bool SignBit(SoftExtended x) {
    return ImageOf(x).Negative();
}

double NearestDouble(SoftExtended x) {
    const ExtendedRange range;
    Number number(ImageOf(x));
    return mpfr_get_d(number.get(), MPFR_RNDN);
}

std::int64_t TruncateToInteger(SoftExtended x) {
    const ExtendedImage image = ImageOf(x);
    if (image.Exponent() < ExtendedImage::kBias) return 0;  // below 1, denormals included
    const int shift = ExtendedImage::kBias + 63 - image.Exponent();
    const auto magnitude = static_cast<std::int64_t>(image.significand >> shift);
    return image.Negative() ? -magnitude : magnitude;
}

std::optional<SoftExtended> SoftExtendedFromDecimal(std::string_view digits, std::int64_t exponent) {
    std::string text(digits);
    char exponentText[24] = {'e'};
    const auto end = std::to_chars(exponentText + 1, exponentText + sizeof exponentText, exponent).ptr;
    text.append(exponentText, end);

    const ExtendedRange range;
    Number x;
    const int ternary = mpfr_strtofr(x.get(), text.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(x.get(), ternary, MPFR_RNDN);
    const SoftExtended value = SoftExtended::FromImage(x.Image());
    // Rounded down to the largest value: the exact magnitude lies above it.
    if (IsInf(value) || (value == kLargest && ternary < 0)) return std::nullopt;
    return value;
}
