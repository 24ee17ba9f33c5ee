#pragma once
// The decimal digits of a double as a result label shows them.

#include <array>

// The magnitude rounded to 18 significant digits (to nearest, ties to even):
// d1.d2…d18 × 10^exponent, d1 not '0'. For a finite non-zero magnitude.
struct EighteenDigits {
    std::array<char, 18> digits;
    int exponent;
};
EighteenDigits RoundTo18Digits(double magnitude);

// Sign, 1 to 15 digits d1…dn with d1 and dn not '0', and the exponent X of
// d1.d2…dn × 10^X; count 0 for zero.
struct DecimalForm {
    bool negative = false;
    int count = 0;
    std::array<char, 15> digits{};
    int exponent = 0;
};

// The 18 digits cut to 15: a 16th digit of 5 or more raises the 15th by one.
DecimalForm ToDecimalForm(double value);
