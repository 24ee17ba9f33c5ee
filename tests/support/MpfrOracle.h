#pragma once
// Reference conversions computed with MPFR, independent of the model's code.
// Extended values travel as long double, which holds them exactly on x86
// (the format itself) and on arm64 (quad).

#include <string>

// A decimal text in C syntax ("1.5e-3"), read with the precision and exponent
// range of the extended format, rounded to nearest even.
struct OracleReading {
    // The exact value lies beyond the largest finite extended value.
    bool exceeds = false;
    long double value = 0.0L;
};
OracleReading OracleRead(const std::string& text);

// The exact value of a long double, rounded to `digits` significant decimal
// digits (to nearest, ties to even): the digit string and the exponent X of
// d1.d2… × 10^X.
struct OracleDigits {
    std::string digits;
    long exponent = 0;
};
OracleDigits OracleRoundToDigits(long double magnitude, int digits);

// Every decimal digit of the exact value of x, as "d.ddd…e<X>".
std::string OracleExactDecimal(long double x);

// The exact midpoint between a normal x > 0 and the next larger extended value (with
// offset 0), or a point a 1024th of their distance below (-1) or above (+1)
// it, as "d.ddd…e<X>".
std::string OracleNearMidpointAbove(long double x, int offset);

// The pitching moment computed step by step with MPFR: each step rounded to
// 64 bits (nearest even), the speed in m/s then rounded once more to 53 bits. For inputs
// whose intermediates stay within the normal double and extended ranges.
long double OraclePitchMoment(double area, double span, double speed);
