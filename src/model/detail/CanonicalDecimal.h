#pragma once
// The platform's C library reading a canonical decimal text into the x87
// extended format: only "<digits>e<exponent>", nothing a locale could read
// another way.

// Correctly rounded to nearest, denormals kept; an infinity when the
// rounded value is beyond the range, and, while rounding upwards, when the
// text lies above the largest value.
long double ReadCanonicalDecimal(const char* text);
