/*
 * Takes a number text apart in one pass from left to right, and text left over at the end makes it
 * no number. The digits on both sides of the mark are then treated as one whole number, stripped
 * of its outer zeros, with the scales kept beside it so that nothing is rounded.
 */
#include "model/detail/NumberScan.h"

namespace {

constexpr char kBlank = ' ';
// Exponent digits are read while the exponent so far is below this.
constexpr int kExponentLimit = 500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<ScannedNumber> ScanNumber(std::string_view text, char mark) {
    const std::size_t n = text.size();
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < n && text[pos] == kBlank) ++pos;
    };
    auto skipDigits = [&] {
        while (pos < n && IsDigit(text[pos])) ++pos;
    };

    ScannedNumber number;
    skipBlanks();
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) number.negative = text[pos++] == '-';

    const std::size_t intStart = pos;
    skipDigits();
    const std::string_view intDigits = text.substr(intStart, pos - intStart);
    bool hasMark = false;
    if (pos < n && text[pos] == mark) {
        hasMark = true;
        ++pos;
    }
    const std::size_t fracStart = pos;
    if (hasMark) skipDigits();
    const std::string_view fracDigits = text.substr(fracStart, pos - fracStart);
    // The mark alone is enough: with '.' as mark, "." scans as zero.
    if (intDigits.empty() && !hasMark) return std::nullopt;

    std::int64_t exponent = 0;
    // An E with no digits after it leaves the exponent 0.
    if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
        // The limit is tested before each digit, so 4999 still reads, while 5000 stops at 500 and
        // its last 0 fails the end check below.
        while (pos < n && IsDigit(text[pos]) && exponent < kExponentLimit)
            exponent = exponent * 10 + (text[pos++] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    skipBlanks();
    if (pos != n) return std::nullopt;

    // The digits of D, indexed across the decimal mark.
    const std::size_t total = intDigits.size() + fracDigits.size();
    auto digitAt = [&](std::size_t i) {
        return i < intDigits.size() ? intDigits[i] : fracDigits[i - intDigits.size()];
    };
    number.decimalExponent = exponent - static_cast<std::int64_t>(fracDigits.size());

    std::size_t first = 0;
    while (first < total && digitAt(first) == '0') ++first;
    // Also covers a text without digits, where total - 1 would wrap around.
    if (first == total) return number;
    std::size_t last = total - 1;
    while (digitAt(last) == '0') --last;

    number.wholeDigitCount = static_cast<std::int64_t>(total - first);
    number.digits.reserve(last + 1 - first);
    for (std::size_t i = first; i <= last; ++i) number.digits.push_back(digitAt(i));
    // "12.300" gives digits "123", digitsScale 2, decimalExponent -3 and wholeDigitCount 5.
    number.digitsScale = static_cast<std::int64_t>(total - first) - static_cast<std::int64_t>(number.digits.size());
    return number;
}
