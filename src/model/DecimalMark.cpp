/*
 * Holds the shared decimal mark and reduces radix strings to one byte.
 */
#include "model/DecimalMark.h"

char DecimalMark = '.';

char DecimalMarkFromRadix(const char* radix) noexcept {
    if (radix == nullptr || radix[0] == '\0' || radix[1] != '\0') return '.';
    return radix[0];
}
