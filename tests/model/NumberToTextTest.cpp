/*
 * Checks NumberToText against fixed texts, and its first step, RoundTo18Digits, separately. A
 * value is rounded twice, to 18 digits and then to 15, and the layout is chosen from the decimal
 * exponent X of the first digit. The tests get their texts through Written, which sets the decimal
 * mark for a conversion. The tables hold ',' texts, and WithMark derives the '.' form, so one row
 * can serve both marks.
 */
#include "model/NumberText.h"
#include "model/detail/DecimalForm.h"

#include "support/DecimalMarkScope.h"
#include "support/GermanLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// NumberToText takes no mark as an argument, so it has to be set before the call.
std::string Written(double value, char mark) {
    DecimalMarkScope scope(mark);
    return NumberToText(value);
}

// Replacing every ',' is enough because the expected texts have no digit grouping: the mark is the
// only comma they can hold.
std::string WithMark(std::string text, char mark) {
    for (char& c : text)
        if (c == ',') c = mark;
    return text;
}

// Also used by the layout test; what names the row in a failure message.
struct Written15 {
    const char* what;
    double value;
    const char* text;  // with ',' as the decimal mark
};

// Trailing zeros are dropped after rounding to 15 digits, so 0.1 + 0.2, which is slightly above
// 0.3, is written as "0,3". A 16th digit of 5 rounds away from zero: 1000000000000005 becomes
// 1,00000000000001E15, where ties to even would have given 1E15.
const Written15 kWorkedTexts[] = {
    {"0.5", 0.5, "0,5"},
    {"12", 12, "12"},
    {"-2.5", -2.5, "-2,5"},
    {"1/3", 1.0 / 3.0, "0,333333333333333"},
    {"2/3", 2.0 / 3.0, "0,666666666666667"},
    {"0.1 + 0.2", 0.1 + 0.2, "0,3"},
    {"123456789.123456789", 123456789.123456789, "123456789,123457"},
    {"0.0001", 0.0001, "0,0001"},
    {"0.00009", 0.00009, "9E-5"},
    {"0.0000123", 0.0000123, "1,23E-5"},
    {"largest double below 0.0001", std::nextafter(0.0001, 0.0), "0,0001"},
    {"99999.99999999999", 99999.99999999999, "100000"},
    {"999999999999999", 999999999999999.0, "999999999999999"},
    {"1E15", 1e15, "1E15"},
    {"1234567890123456", 1234567890123456.0, "1,23456789012346E15"},
    {"1000000000000005", 1000000000000005.0, "1,00000000000001E15"},
    {"-1000000000000005", -1000000000000005.0, "-1,00000000000001E15"},
    {"897/83", 897.0 / 83.0, "10,8072289156627"},
    {"largest double", DBL_MAX, "1,79769313486232E308"},
};

TEST(NumberToTextTest, WorkedValuesWithEitherMark) {
    for (const Written15& row : kWorkedTexts) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Written(row.value, ','), row.text);
        EXPECT_EQ(Written(row.value, '.'), WithMark(row.text, '.'));
    }
}

// Where the layout switches between its forms, and the exponent's spelling.
TEST(NumberToTextTest, LayoutAtTheBoundariesOfEachForm) {
    // X from -4 to 14 gives the plain form, anything outside it the E form. X is taken after
    // rounding: 999999999999999.5 starts at X 14, but its 15 digits carry over to 1E15. Negative
    // zero loses its sign.
    const Written15 cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"1", 1, "1"},
        {"padded integer", 1200, "1200"},
        {"X 14 with fraction", 123456789012345.6, "123456789012346"},
        {"X 14 rounds up to X 15", 999999999999999.5, "1E15"},
        {"X 15", 1.5e15, "1,5E15"},
        {"X -1", 0.25, "0,25"},
        {"X -4", 0.000123, "0,000123"},
        {"X -5 stays", 0.00001, "1E-5"},
        {"X -5 negative", -0.0000123, "-1,23E-5"},
        {"three-digit exponent", 1e-100, "1E-100"},
        {"smallest normal", DBL_MIN, "2,2250738585072E-308"},
        {"smallest denormal", std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
        {"longest text", -1.2345678901234567e-100, "-1,23456789012346E-100"},
        {"largest negative", -DBL_MAX, "-1,79769313486232E308"},
    };
    for (const Written15& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written(c.value, ','), c.text);
    }
}

// These have no digits to lay out; of the three, only negative infinity is written with a sign.
TEST(NumberToTextTest, InfinitiesAndNaN) {
    EXPECT_EQ(Written(HUGE_VAL, ','), "INF");
    EXPECT_EQ(Written(-HUGE_VAL, ','), "-INF");
    EXPECT_EQ(Written(std::nan(""), ','), "NAN");
}

// The 18 digits of the first step, with its ties: a tie goes to the even digit.
// 1000000000000000.125 and .375 are exact doubles (the spacing there is 1/8).
struct EighteenCase {
    double value;
    // Digits alone, without point or sign; the first one is never zero in these rows.
    const char* digits;
    // Power of ten of the first digit: 15 for 1000000000000000.125 and -1 for 0.1.
    int exponent;
};

// The first four values have 19 digits ending in 5. For .125 the digits end in 12|5 and stay at
// the even 12; for .375 they end in 37|5 and go up to the even 38.
TEST(NumberToTextTest, FirstStepRoundsTo18DigitsTiesToEven) {
    const EighteenCase cases[] = {
        {1000000000000000.125, "100000000000000012", 15},
        {1000000000000000.375, "100000000000000038", 15},
        {1000000000000000.625, "100000000000000062", 15},
        {1000000000000000.875, "100000000000000088", 15},
        {0.1, "100000000000000006", -1},
        {897.0 / 83.0, "108072289156626500", 1},
        {5e-324, "494065645841246544", -324},
    };
    for (const EighteenCase& c : cases) {
        SCOPED_TRACE(c.digits);
        const EighteenDigits rounded = RoundTo18Digits(c.value);
        EXPECT_EQ(std::string(rounded.digits.begin(), rounded.digits.end()), c.digits);
        EXPECT_EQ(rounded.exponent, c.exponent);
    }
    // Digits 16 to 18 of 1000000000000000.125 become 012: dropped.
    EXPECT_EQ(Written(1000000000000000.125, ','), "1E15");
    // .875 becomes …088: the 16th digit 0 leaves the rest dropped as well.
    EXPECT_EQ(Written(1000000000000000.875, ','), "1E15");
}

// Under a German process locale the C library's own formatting would write ','. Getting '.' in
// both the plain and the E form shows that the text follows the program's mark alone.
TEST(NumberToTextTest, IgnoresTheProcessLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, kGermanLocale), nullptr) << "the locale " << kGermanLocale << " is not installed";
    EXPECT_EQ(Written(11.5, '.'), "11.5");
    EXPECT_EQ(Written(1.5e300, '.'), "1.5E300");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
