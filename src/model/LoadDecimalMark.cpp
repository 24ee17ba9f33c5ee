// The decimal mark of a Unix user's locale.

#include "model/DecimalMark.h"

#include <langinfo.h>
#include <locale.h>

void LoadDecimalMark() {
    // A locale object of our own: this runs before the GUI toolkit sets the
    // process locale, and must not depend on whoever set it since. All
    // categories are resolved, as setlocale(LC_ALL, "") does: when any of them
    // names a missing locale the user gets the C locale, hence '.'.
    locale_t numeric = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) {
        DecimalMark = '.';
        return;
    }
    DecimalMark = DecimalMarkFromRadix(nl_langinfo_l(RADIXCHAR, numeric));
    freelocale(numeric);
}
