/*
 * Checks how a chart coordinate becomes a pixel: the fraction is dropped, values beyond the 32-bit
 * range stop at its ends, and not-a-number gives zero. A table of cases drives one parameterized
 * test, and not-a-number has a test of its own.
 */
#include "chart/ChartCoordinate.h"
#include "support/FloatTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Limits = std::numeric_limits<std::int32_t>;

struct TruncationCase {
    // Needs a long double with a wider range than double, because one case is 1e4000.
    long double coordinate;
    std::int32_t pixel;
};

class TruncateToPixelTest : public testing::TestWithParam<TruncationCase> {};

TEST_P(TruncateToPixelTest, TruncatesTowardZeroAndSaturates) {
    // The conversion to double serves the failure message only; the check itself gets the full
    // value.
    EXPECT_EQ(TruncateToPixel(ToExtended(GetParam().coordinate)), GetParam().pixel)
        << static_cast<double>(GetParam().coordinate);
}

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// Truncation is toward zero, not down: -0.6 gives 0 and -1.2 gives -1. It also decides what still
// fits: 2147483647.75 loses its fraction and is exactly the maximum, while 2147483648.0 has to be
// held back to it.
INSTANTIATE_TEST_SUITE_P(Coordinates, TruncateToPixelTest,
                         testing::Values(
                             // Inside the bitmap and just around its edges.
                             TruncationCase{198.9L, 198}, TruncationCase{0.417L, 0}, TruncationCase{-0.6L, 0},
                             TruncationCase{-1.2L, -1}, TruncationCase{-0.0L, 0}, TruncationCase{239.999L, 239},
                             // The last values that still fit, and the first ones that do not.
                             TruncationCase{2147483647.75L, Limits::max()},
                             TruncationCase{2147483648.0L, Limits::max()},
                             TruncationCase{-2147483648.75L, Limits::min()},
                             TruncationCase{-2147483649.0L, Limits::min()}, TruncationCase{-2147483647.5L, -2147483647},
                             // Far outside any integer range: a huge moment or speed.
                             TruncationCase{1e30L, Limits::max()}, TruncationCase{-1e30L, Limits::min()},
                             TruncationCase{1e4000L, Limits::max()}, TruncationCase{kInfinity, Limits::max()},
                             TruncationCase{-kInfinity, Limits::min()}));

// Ordered comparisons with not-a-number are false, so a range check alone need not catch it.
TEST(TruncateToPixel, NotANumberGivesZero) {
    EXPECT_EQ(TruncateToPixel(ToExtended(std::numeric_limits<long double>::quiet_NaN())), 0);
}

}  // namespace
