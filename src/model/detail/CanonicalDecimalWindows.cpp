#include "model/detail/CanonicalDecimal.h"

#include <cstdlib>

// mingw-w64's own reader (David Gay's gdtoa, not the system's C runtime,
// which has no extended format): correctly rounded for the x87 format. It
// knows no locale but for the decimal point, which the text never holds.
long double ReadCanonicalDecimal(const char* text) {
    return __mingw_strtold(text, nullptr);
}
