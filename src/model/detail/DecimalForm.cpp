/*
 * Reduces a double to at most 15 decimal digits in two roundings: the exact value goes to 18
 * digits first, then the 16th of those alone decides whether the 15th rises, so the last two never
 * matter.
 */
#include "model/detail/DecimalForm.h"

#include <charconv>
#include <cmath>

EighteenDigits RoundTo18Digits(double magnitude) {
    // std::to_chars rounds the exact binary value correctly, ties to even:
    // "d.ddddddddddddddddde±x".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
    EighteenDigits result{};
    result.digits[0] = text[0];
    for (int i = 1; i < 18; ++i) result.digits[i] = text[i + 1];
    // text[19] is 'e'.
    std::from_chars(text[20] == '+' ? text + 21 : text + 20, end, result.exponent);
    return result;
}

DecimalForm ToDecimalForm(double value) {
    DecimalForm form;
    form.negative = std::signbit(value);
    if (value == 0.0) return form;

    const EighteenDigits rounded = RoundTo18Digits(std::fabs(value));
    for (int i = 0; i < 15; ++i) form.digits[i] = rounded.digits[i];
    form.exponent = rounded.exponent;
    if (rounded.digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && form.digits[i] == '9') form.digits[i--] = '0';
        if (i >= 0) {
            ++form.digits[i];
        } else {
            // Every digit was 9 and is now 0, so 9.99…9 × 10^2 becomes 1 × 10^3.
            form.digits[0] = '1';
            ++form.exponent;
        }
    }
    // The first digit is never '0' here, which ends the loop.
    form.count = 15;
    while (form.digits[form.count - 1] == '0') --form.count;
    return form;
}
