// Arbitrary bytes as a number text under both decimal marks. A text of the
// number form whose value and whole digits stay in the extended range reads
// exactly as MPFR reads it; every other text fails with EConvertError.

#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "model/NumberText.h"

#include "FuzzCheck.h"
#include "support/MpfrOracle.h"

#include <cerrno>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
// Digits of the largest finite extended value.
constexpr std::size_t kLargestDigits = 4933;  // digits of the largest extended value
// Exponent digits are read while the exponent is below this.
constexpr int kExponentLimit = 500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Digits(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return s.substr(start, i - start);
}

// A text of the number form, rewritten for MPFR.
struct NumberForm {
    std::string cText;        // "-12.5e-3"
    std::string wholeDigits;  // every mantissa digit, mark ignored, leading zeros dropped
};

// The number form, written from the reading rules apart from the reader:
// blanks around, a sign, digits with at most one mark and at least a digit or
// the mark, then E or e with an optional sign and digits, all of which must be
// read before the exponent reaches the limit.
std::optional<NumberForm> FormOf(std::string_view text, char mark) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view s = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    std::size_t i = 0;
    const bool negative = s[i] == '-';
    if (s[i] == '+' || s[i] == '-') ++i;
    const std::string_view whole = Digits(s, i);
    const bool hasMark = i < s.size() && s[i] == mark;
    if (hasMark) ++i;
    const std::string_view fraction = hasMark ? Digits(s, i) : std::string_view();
    if (whole.empty() && !hasMark) return std::nullopt;

    bool negativeExponent = false;
    int exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        negativeExponent = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::string_view digits = Digits(s, i);
        while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
        // A digit left over once the exponent reached the limit makes it no number.
        for (const char digit : digits) {
            if (exponent >= kExponentLimit) return std::nullopt;
            exponent = exponent * 10 + (digit - '0');
        }
    }
    if (i != s.size()) return std::nullopt;

    NumberForm form;
    form.cText = std::string(negative ? "-" : "") + (whole.empty() ? "0" : std::string(whole)) + "." +
                 (fraction.empty() ? "0" : std::string(fraction)) + "e" + (negativeExponent ? "-" : "") +
                 std::to_string(exponent);
    form.wholeDigits = std::string(whole) + std::string(fraction);
    form.wholeDigits.erase(0, form.wholeDigits.find_first_not_of('0'));
    return form;
}

// Whether the whole number of all mantissa digits lies beyond the extended range.
bool WholeDigitsExceed(const std::string& digits) {
    if (digits.size() != kLargestDigits) return digits.size() > kLargestDigits;
    return OracleRead(digits).exceeds;
}

void CheckReading(std::string_view text, char mark) {
    DecimalMark = mark;
    std::feclearexcept(FE_ALL_EXCEPT);
    errno = 0;
    std::optional<long double> value;
    try {
        value = static_cast<long double>(TextToNumber(text));
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' ist kein gültiger Gleitkommawert")
            FuzzFailure("wrong message \"" + Shown(error.Message()) + "\"", text, 0, 0);
    }
    if (std::fetestexcept(kFaultFlags) != 0 || errno != 0 || std::fegetround() != FE_TONEAREST)
        FuzzFailure("a fault flag, errno or the rounding mode changed", text, value.value_or(0), 0);

    const std::optional<NumberForm> form = FormOf(text, mark);
    OracleReading expected;
    bool readable = false;
    if (form) {
        expected = OracleRead(form->cText);
        readable = !expected.exceeds && !WholeDigitsExceed(form->wholeDigits);
    }
    if (value && !form) FuzzFailure("read a text that is not a number", text, *value, 0);
    if (value && !readable) FuzzFailure("read a number beyond the extended range", text, *value, expected.value);
    if (!value && readable) FuzzFailure("rejected a number in range", text, 0, expected.value);
    if (value && !SameExtended(*value, expected.value))
        FuzzFailure("value differs from MPFR's", text, *value, expected.value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ResetFloatEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReading(text, ',');
    CheckReading(text, '.');
    return 0;
}
