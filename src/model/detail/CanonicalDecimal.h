#pragma once
// The platform's C library reading a canonical decimal text into the x87
// extended format: only "<digits>e<exponent>", nothing a locale could read
// another way.

// Correctly rounded in the current rounding mode; denormals kept; an
// infinity when the rounded value is beyond the range.
long double ReadCanonicalDecimal(const char* text);
