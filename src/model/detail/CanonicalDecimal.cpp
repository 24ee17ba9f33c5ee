#include "model/detail/CanonicalDecimal.h"

#include <cstdlib>
#include <locale.h>

namespace {

// Pinned to the C locale whatever the process locale is.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

// glibc's strtold_l is correctly rounded for the extended format in the
// current rounding mode and returns denormals.
long double ReadCanonicalDecimal(const char* text) {
    return strtold_l(text, nullptr, CLocale());
}
