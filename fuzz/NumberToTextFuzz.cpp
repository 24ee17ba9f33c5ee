// Every 8-byte pattern as a double written under both decimal marks: the text
// reads back as the double rounded to 18 and then to 15 digits, both steps
// taken from MPFR, in the layout that belongs to its exponent, and the two
// marks give the same text.

#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "model/NumberText.h"

#include "FuzzCheck.h"
#include "support/MpfrOracle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// |x| rounded to 18 digits by MPFR, then cut to 15: a 16th digit of 5 or more
// raises the 15th. As "d.dddde<X>", signed, with X.
struct FifteenDigits {
    std::string text;
    long exponent;
};

FifteenDigits FifteenDigitsOf(double x) {
    const OracleDigits eighteen = OracleRoundToDigits(std::fabs(static_cast<long double>(x)), 18);
    std::string digits = eighteen.digits.substr(0, 15);
    long exponent = eighteen.exponent;
    if (eighteen.digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    return {std::string(std::signbit(x) ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "e" +
                std::to_string(exponent),
            exponent};
}

// What reading back cannot see: the exponent form exactly when X is below -4
// or above 14, and no trailing zero after the mark.
bool LayoutFits(const std::string& text, long exponent) {
    const std::size_t e = text.find('E');
    if ((e != std::string::npos) != (exponent < -4 || exponent > 14)) return false;
    const std::size_t mantissaEnd = e == std::string::npos ? text.size() : e;
    return text.find(',') == std::string::npos || text[mantissaEnd - 1] != '0';
}

std::string Written(double x, char mark) {
    DecimalMark = mark;
    return NumberToText(x);
}

long double ReadBack(const std::string& text, char mark) {
    DecimalMark = mark;
    try {
        return static_cast<long double>(TextToNumber(text));
    } catch (const EConvertError&) {
        FuzzFailure("the written text does not read back", text, 0, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ResetFloatEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, std::min(size, sizeof bits));
    const double x = std::bit_cast<double>(bits);

    const std::string comma = Written(x, ',');
    std::string point = comma;
    std::replace(point.begin(), point.end(), ',', '.');
    if (Written(x, '.') != point) FuzzFailure("the marks give different texts: " + Written(x, '.'), comma, x, 0);

    if (std::isnan(x) || std::isinf(x)) {
        const char* expected = std::isnan(x) ? "NAN" : x < 0 ? "-INF" : "INF";
        if (comma != expected) FuzzFailure(std::string("expected ") + expected, comma, x, 0);
        return 0;
    }
    // Zero of either sign is written "0".
    if (x == 0) {
        if (comma != "0") FuzzFailure("zero is written \"0\"", comma, x, 0);
        return 0;
    }
    const FifteenDigits fifteen = FifteenDigitsOf(x);
    const long double expected = OracleRead(fifteen.text).value;
    for (const char mark : {',', '.'}) {
        const long double back = ReadBack(mark == ',' ? comma : point, mark);
        if (!SameExtended(back, expected)) FuzzFailure("reads back as another value", comma, back, expected);
    }
    if (!LayoutFits(comma, fifteen.exponent))
        FuzzFailure("layout does not fit X " + std::to_string(fifteen.exponent), comma, x, 0);
    return 0;
}
