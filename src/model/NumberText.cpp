#include "model/NumberText.h"

#include "core/Exceptions.h"
#include "model/DecimalMark.h"
#include "model/detail/DecimalForm.h"
#include "model/detail/DecimalToExtended.h"
#include "model/detail/NumberScan.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace {

// Digits of the largest finite extended value (about 1.19e4932).
constexpr std::int64_t kLargestExtendedDigits = 4933;

// The value of a scanned text, or nullopt when the value or the whole number
// of its digits exceeds the extended range.
std::optional<Extended> ValueOf(const ScannedNumber& number) {
    if (number.digits.empty()) return Extended(number.negative ? -0.0 : 0.0);
    if (number.wholeDigitCount > kLargestExtendedDigits) return std::nullopt;
    if (number.wholeDigitCount == kLargestExtendedDigits && !DecimalToExtended(number.digits, number.digitsScale))
        return std::nullopt;
    const std::optional<Extended> magnitude =
        DecimalToExtended(number.digits, number.digitsScale + number.decimalExponent);
    if (!magnitude) return std::nullopt;
    return number.negative ? -*magnitude : *magnitude;
}

// Layout of the decimal form with the decimal mark, as a result label shows it.
std::string LayOut(const DecimalForm& form, char mark) {
    if (form.count == 0) return "0";
    std::string text;
    if (form.negative) text.push_back('-');
    const int x = form.exponent;
    const std::string_view digits(form.digits.data(), static_cast<std::size_t>(form.count));
    if (x >= 0 && x <= 14) {
        const std::size_t integerDigits = static_cast<std::size_t>(x) + 1;
        if (digits.size() <= integerDigits) {
            text.append(digits);
            text.append(integerDigits - digits.size(), '0');
        } else {
            text.append(digits.substr(0, integerDigits));
            text.push_back(mark);
            text.append(digits.substr(integerDigits));
        }
    } else if (x >= -4 && x <= -1) {
        text.push_back('0');
        text.push_back(mark);
        text.append(static_cast<std::size_t>(-x - 1), '0');
        text.append(digits);
    } else {
        text.push_back(digits[0]);
        if (digits.size() > 1) {
            text.push_back(mark);
            text.append(digits.substr(1));
        }
        text.push_back('E');
        if (x < 0) text.push_back('-');
        text.append(std::to_string(x < 0 ? -x : x));
    }
    return text;
}

}  // namespace

Extended TextToNumber(std::string_view text) {
    const std::optional<ScannedNumber> number = ScanNumber(text, DecimalMark);
    const std::optional<Extended> value = number ? ValueOf(*number) : std::nullopt;
    if (!value) {
        // Built in one piece: a text of megabytes is copied once.
        constexpr std::string_view kAfter = "' ist kein gültiger Gleitkommawert";
        std::string message;
        message.reserve(text.size() + 1 + kAfter.size());
        message.append(1, '\'').append(text).append(kAfter);
        throw EConvertError(std::move(message));
    }
    return *value;
}

std::string NumberToText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return LayOut(ToDecimalForm(value), DecimalMark);
}
