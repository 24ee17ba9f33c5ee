// The conversions against MPFR over large random samples and the hard cases.

#include "core/Exceptions.h"
#include "model/NumberText.h"
#include "model/detail/DecimalForm.h"
#include "support/FloatTesting.h"

#include "support/DecimalMarkScope.h"
#include "support/MpfrOracle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string WithMark(std::string text, char mark) {
    for (char& c : text)
        if (c == '.') c = mark;
    return text;
}

bool SameExtended(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// Whether the whole number formed by all the mantissa digits of a text in C
// syntax lies beyond the extended range.
bool WholeDigitsExceed(const std::string& text) {
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE"))) {
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits.push_back(c);
    }
    return !digits.empty() && OracleRead(digits).exceeds;
}

// Reads a text written with '.' under the mark ',' and compares with MPFR.
void ExpectReadsLikeOracle(const std::string& text) {
    SCOPED_TRACE(text.size() > 100 ? text.substr(0, 100) + "…" : text);
    const OracleReading expected = OracleRead(text);
    DecimalMarkScope mark(',');
    const std::string ours = WithMark(text, ',');
    if (expected.exceeds || WholeDigitsExceed(text)) {
        EXPECT_THROW(TextToNumber(ours), EConvertError);
        return;
    }
    long double value = 0;
    ASSERT_NO_THROW(value = AsLongDouble(TextToNumber(ours)));
    EXPECT_TRUE(SameExtended(value, expected.value))
        << "read " << std::hexfloat << value << ", expected " << expected.value;
}

// Random decimal texts: up to 40 digits with the point anywhere, and
// exponents over the typical, the whole and the extreme extended range.
std::string RandomDecimalText(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digitCount(1, 40), digit(0, 9), coin(0, 1);
    const int count = digitCount(random);
    std::string digits;
    for (int i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + digit(random)));
    const int point = std::uniform_int_distribution<int>(0, count)(random);
    std::string text = coin(random) ? "-" : "";
    text += digits.substr(0, point) + "." + digits.substr(point);

    static const std::pair<int, int> kExponentRanges[] = {
        {-30, 30}, {-4999, 4999}, {4900, 4935}, {-4975, -4925}, {-330, 330}};
    const auto& range = kExponentRanges[std::uniform_int_distribution<int>(0, 4)(random)];
    text += "e" + std::to_string(std::uniform_int_distribution<int>(range.first, range.second)(random));
    return text;
}

TEST(TextToNumberOracleTest, RandomTextsRoundLikeMpfr) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        ExpectReadsLikeOracle(RandomDecimalText(random));
        if (HasFailure()) break;
    }
}

// A random extended value with the given range of binary exponents.
long double RandomExtended(std::mt19937_64& random, int minExponent, int maxExponent) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int exponent = std::uniform_int_distribution<int>(minExponent, maxExponent)(random);
    return std::ldexp(static_cast<long double>(significand), exponent - 63);
}

// The exact midpoint between x and the next value goes to the even one; a
// little less or more decides it.
void ExpectMidpointRounding(long double x) {
    const long double next = NextExtendedAbove(x);
    const std::string midpoint = OracleNearMidpointAbove(x, 0);
    DecimalMarkScope mark('.');
    SCOPED_TRACE(midpoint);
    const bool even = ImageOfValue(x).significand % 2 == 0;
    EXPECT_TRUE(SameExtended(AsLongDouble(TextToNumber(midpoint)), even ? x : next));
    EXPECT_TRUE(SameExtended(AsLongDouble(TextToNumber(OracleNearMidpointAbove(x, -1))), x));
    EXPECT_TRUE(SameExtended(AsLongDouble(TextToNumber(OracleNearMidpointAbove(x, +1))), next));
}

TEST(TextToNumberOracleTest, MidpointsGoToTheEvenNeighbour) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        ExpectMidpointRounding(RandomExtended(random, -200, 200));
        if (HasFailure()) break;
    }
    // Midpoints far below 1 have more digits than a text may have; these do not.
    const long double belowLargest = ValueOfImage({0x7FFE, ~std::uint64_t{1}});
    for (long double x : {belowLargest, 1.0L, OracleRead("0.1").value, static_cast<long double>(DBL_MAX),
                          OracleRead("1e-1000").value}) {
        ExpectMidpointRounding(x);
    }
}

TEST(TextToNumberOracleTest, PowersOfTenAndTheirNeighbours) {
    for (int k = -4960; k <= 4935; ++k) {
        const std::string exponent = "e" + std::to_string(k);
        ExpectReadsLikeOracle("1" + exponent);
        if (k % 7 == 0) {
            ExpectReadsLikeOracle("9.9999999999999999999999" + exponent);
            ExpectReadsLikeOracle("1.0000000000000000000001" + exponent);
        }
        if (HasFailure()) break;
    }
}

TEST(TextToNumberOracleTest, ExtremesOfTheExtendedRange) {
    const long double largest = ExtendedMax();
    const long double denormMin = ExtendedDenormMin();
    // The exact texts of the smallest values have too many digits to be numbers.
    for (long double x : {largest, ExtendedMinNormal(), denormMin, 3 * denormMin}) {
        ExpectReadsLikeOracle(OracleExactDecimal(x));
        ExpectReadsLikeOracle("-" + OracleExactDecimal(x));
    }
    for (int offset : {-1, 0, 1}) ExpectReadsLikeOracle(OracleNearMidpointAbove(largest, offset));
    ExpectReadsLikeOracle("1.18973149535723176502e4932");
    ExpectReadsLikeOracle("1.18973149535723176503e4932");
    ExpectReadsLikeOracle("3e-4951");
    ExpectReadsLikeOracle("2e-4951");
    ExpectReadsLikeOracle("1e-4951");
}

// The first step of writing: 18 correctly rounded digits, compared with MPFR.
void ExpectEighteenDigitsLikeOracle(double x) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const double magnitude = std::fabs(x);
    const OracleDigits expected = OracleRoundToDigits(magnitude, 18);
    const EighteenDigits ours = RoundTo18Digits(magnitude);
    EXPECT_EQ(std::string(ours.digits.begin(), ours.digits.end()), expected.digits);
    EXPECT_EQ(ours.exponent, expected.exponent);
}

// Every text written reads back, under the same mark, as the value of its digits.
void ExpectRoundTrip(double x) {
    DecimalMarkScope mark(',');
    const std::string text = NumberToText(x);
    SCOPED_TRACE(text);
    long double back = 0;
    ASSERT_NO_THROW(back = AsLongDouble(TextToNumber(text)));
    std::string oracleText = text;
    for (char& c : oracleText)
        if (c == ',') c = '.';
    EXPECT_TRUE(SameExtended(back, OracleRead(oracleText).value));
    // Fifteen digits: within half a unit of the 15th digit, a little more
    // where the first step made 500 out of 4995….
    EXPECT_LE(std::fabs(back - x), std::fabs(static_cast<long double>(x)) * 5.01e-15L);
}

double RandomFiniteDouble(std::mt19937_64& random) {
    for (;;) {
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) return x;
    }
}

TEST(NumberToTextOracleTest, RandomDoublesRoundLikeMpfrAndReadBack) {
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> typical(0.0, 400.0);
    for (int i = 0; i < 20000; ++i) {
        const double x = i % 2 ? RandomFiniteDouble(random) : typical(random);
        if (x != 0) ExpectEighteenDigitsLikeOracle(x);
        ExpectRoundTrip(x);
        if (HasFailure()) break;
    }
}

// Doubles M / 2^k whose exact expansion M × 5^k has 19 digits ending in 5:
// exact ties at the 18th digit.
TEST(NumberToTextOracleTest, TiesAtThe18thDigit) {
    std::mt19937_64 random(3);
    for (int k = 3; k <= 27; ++k) {
        std::uint64_t power = 1;
        for (int i = 0; i < k; ++i) power *= 5;
        const std::uint64_t low = 1000000000000000000ULL / power + 1;
        const std::uint64_t high = std::min<std::uint64_t>(std::uint64_t{1} << 53, 9999999999999999999ULL / power);
        for (int i = 0; i < 40 && low < high; ++i) {
            const std::uint64_t m = std::uniform_int_distribution<std::uint64_t>(low, high)(random) | 1;
            if (m >= high) continue;
            const double x = std::ldexp(static_cast<double>(m), -k);
            ExpectEighteenDigitsLikeOracle(x);
            ExpectRoundTrip(x);
        }
        if (HasFailure()) break;
    }
}

// Doubles whose exact expansion has 16 digits ending in 5, and doubles just
// around a 16th digit of 5.
TEST(NumberToTextOracleTest, TiesAtThe16thDigit) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t m =
            std::uniform_int_distribution<std::uint64_t>(100000000000000ULL, 999999999999999ULL)(random);
        const double tie = static_cast<double>(m * 10 + 5);  // exact: below 2^53
        const int shift = std::uniform_int_distribution<int>(-300, 290)(random);
        for (double x : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, HUGE_VAL), tie * std::pow(10.0, shift)}) {
            ExpectEighteenDigitsLikeOracle(x);
            ExpectRoundTrip(x);
        }
        if (HasFailure()) break;
    }
    DecimalMarkScope mark(',');
    EXPECT_EQ(NumberToText(1000000000000005.0), "1,00000000000001E15");
    EXPECT_EQ(NumberToText(1234567890123455.0), "1,23456789012346E15");
}

TEST(NumberToTextOracleTest, PowersOfTenDenormalsAndExtremes) {
    for (int k = -323; k <= 308; ++k) {
        const std::string power = "1e" + std::to_string(k);
        double p = 0;
        std::from_chars(power.data(), power.data() + power.size(), p);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)}) {
            ExpectEighteenDigitsLikeOracle(x);
            ExpectRoundTrip(x);
        }
        if (HasFailure()) break;
    }
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i) {
        const double denormal = std::bit_cast<double>(random() >> 12);
        if (denormal == 0) continue;
        ExpectEighteenDigitsLikeOracle(denormal);
        ExpectRoundTrip(denormal);
    }
    for (double x : {DBL_MAX, std::nextafter(DBL_MAX, 0.0), DBL_MIN, std::nextafter(DBL_MIN, 0.0),
                     std::numeric_limits<double>::denorm_min(), 2 * std::numeric_limits<double>::denorm_min()}) {
        ExpectEighteenDigitsLikeOracle(x);
        ExpectRoundTrip(x);
        ExpectRoundTrip(-x);
    }
}

}  // namespace
