// The software type's decimal reader against the x87 one (the C library's
// strtold, correctly rounded on the x87 format) over a million texts: the
// same bits, and the same verdict on texts beyond the extended range.

#include "core/SoftExtended.h"
#include "model/detail/DecimalToExtended.h"
#include "support/FloatTesting.h"
#include "support/MpfrOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

struct DecimalText {
    std::string digits;
    std::int64_t exponent;
};

void ExpectSameReading(const DecimalText& text, int& differences) {
    const std::optional<long double> x87 = DecimalToExtended(text.digits, text.exponent);
    const std::optional<SoftExtended> soft = SoftExtendedFromDecimal(text.digits, text.exponent);
    const bool same = x87.has_value() == soft.has_value() && (!x87 || ImageOf(*x87) == ImageOf(*soft));
    if (!same) {
        ++differences;
        ADD_FAILURE() << text.digits.substr(0, 80) << "e" << text.exponent << ": x87 "
                      << (x87 ? std::to_string(ImageOf(*x87).significand) : "beyond the range") << ", software "
                      << (soft ? std::to_string(ImageOf(*soft).significand) : "beyond the range");
    }
}

// Up to 30 digits, with exponents over the everyday range, the whole range
// and both of its ends (overflow, denormals, underflow to zero).
DecimalText RandomText(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digit(0, 9);
    const int count = std::uniform_int_distribution<int>(1, 30)(random);
    std::string digits(1, static_cast<char>('1' + digit(random) % 9));
    for (int i = 1; i < count; ++i) digits.push_back(static_cast<char>('0' + digit(random)));
    static const std::pair<int, int> kExponents[] = {
        {-40, 40}, {-4990, 4940}, {4900, 4935}, {-4990, -4920}, {-360, 330}};
    const auto& range = kExponents[std::uniform_int_distribution<int>(0, 4)(random)];
    return {digits, std::uniform_int_distribution<int>(range.first, range.second)(random) - count + 1};
}

TEST(DecimalReadingVsX87Test, RandomTextsReadTheSame) {
    std::mt19937_64 random(2718);
    int differences = 0;
    for (int i = 0; i < 1'000'000 && differences < 5; ++i) ExpectSameReading(RandomText(random), differences);
}

// Exact midpoints between neighbouring extended values, and texts a hair
// below and above them: ties to even, in the normal range and at its top.
TEST(DecimalReadingVsX87Test, MidpointsReadTheSame) {
    std::mt19937_64 random(3141);
    int differences = 0;
    auto expectAround = [&](long double x) {
        for (int offset : {-1, 0, 1}) {
            const std::string text = OracleNearMidpointAbove(x, offset);  // "d.ddd…e<X>"
            const std::size_t e = text.find('e');
            const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
            ExpectSameReading({digits, std::stoll(text.substr(e + 1)) - static_cast<std::int64_t>(digits.size()) + 1},
                              differences);
        }
    };
    for (int i = 0; i < 20'000 && differences < 5; ++i) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const int exponent = std::uniform_int_distribution<int>(-300, 300)(random);
        expectAround(std::ldexp(static_cast<long double>(significand), exponent - 63));
    }
    expectAround(ExtendedMax());
    expectAround(ValueOfImage({0x7FFE, ~std::uint64_t{1}}));
}

}  // namespace
