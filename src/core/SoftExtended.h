#pragma once
// The x87 80-bit extended format computed in software, for processors whose
// long double is something else (arm64: 128-bit quad). MPFR does the
// arithmetic with a 64-bit significand, the extended exponent range and
// subnormals, rounding to nearest even; the value itself is kept as its
// 80-bit image, so it is small, trivially copyable and needs no allocation.
// Every operation gives the bits the x87 gives; NaN results are the x87's
// default NaN (the program raises a fault before any NaN could travel on).

#include "core/ExtendedImage.h"

#include <cstdint>
#include <optional>
#include <string_view>

class SoftExtended {
public:
    constexpr SoftExtended() = default;  // +0
    // Exact, as the x87 loads them.
    SoftExtended(double value);  // NOLINT(google-explicit-constructor): a value type like long double
    SoftExtended(float value) : SoftExtended(static_cast<double>(value)) {}
    SoftExtended(int value);
    // For tests and diagnostics: rounded to nearest even, exact wherever long
    // double has at least the extended format's precision and range.
    explicit SoftExtended(long double value);
    explicit operator long double() const;

    static constexpr SoftExtended FromImage(ExtendedImage image) {
        SoftExtended value;
        value.image_ = image;
        return value;
    }
    friend constexpr ExtendedImage ImageOf(SoftExtended value) { return value.image_; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a) {
        a.image_.signAndExponent ^= 0x8000;
        return a;
    }

    // IEEE comparisons: NaN is unordered, -0 equals +0.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

private:
    ExtendedImage image_;
};

bool IsNan(SoftExtended x);
bool IsInf(SoftExtended x);
bool IsFinite(SoftExtended x);
bool SignBit(SoftExtended x);

// Rounded to nearest even, as the x87 stores a double: a denormal or zero
// below the double range, an infinity above it. No fault; RoundToDouble
// (core/CheckedArithmetic.h) checks it.
double NearestDouble(SoftExtended x);

// Truncated toward zero, for a finite value of magnitude below 2^63.
std::int64_t TruncateToInteger(SoftExtended x);

// The magnitude digits × 10^exponent (ASCII decimal digits, at least one)
// rounded to the nearest extended value, ties to even, a denormal or zero
// below the range; nullopt when the exact magnitude exceeds the largest
// finite extended value.
std::optional<SoftExtended> SoftExtendedFromDecimal(std::string_view digits, std::int64_t exponent);
