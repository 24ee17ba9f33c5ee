#pragma once
// The reading rules of a number text, without the conversion to a value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number text taken apart. With D the whole number formed by every digit
// before and after the decimal mark (the mark ignored), D = digits × 10^digitsScale
// and the value is ±D × 10^decimalExponent.
struct ScannedNumber {
    bool negative = false;
    // D's significant digits without leading or trailing zeros; empty when D is 0.
    std::string digits;
    std::int64_t digitsScale = 0;
    std::int64_t decimalExponent = 0;
    // Number of digits of D without its leading zeros.
    std::int64_t wholeDigitCount = 0;
};

// Scans the text by the reading rules with the given decimal mark; nullopt
// when it is not a number. Says nothing yet about the value's range.
std::optional<ScannedNumber> ScanNumber(std::string_view text, char mark);
