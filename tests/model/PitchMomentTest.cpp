/*
 * Checks PitchMoment by worked texts, by bit comparison with MPFR, by scaling rules and by the
 * faults it raises. The moment grows with the squares of area and speed and falls with span. It
 * stays in the extended type until a test rounds it to double, so a result too large for a double
 * faults at that rounding and not inside PitchMoment. The fault tests depend on the floating-point
 * exception flags, which their fixture resets before and after each test.
 */
#include "core/CheckedArithmetic.h"
#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"
#include "support/FloatTesting.h"

#include "support/DecimalMarkScope.h"
#include "support/MpfrOracle.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>
#include <string>

namespace {

constexpr double kArea = 11.5;
constexpr double kSpan = 9.2;

// Rounded to double and written as a result label shows it, with '.'.
std::string Shown(Extended value) {
    // The text keeps 15 digits at most, so tests using it cannot see the last bits; the MPFR
    // comparison covers those.
    return NumberToText(RoundToDouble(value));
}

struct WorkedMoment {
    double speedKmh;
    const char* kpm;
    const char* nm;
};

// The speed enters squared: from 20 to 40 km/h the moment goes from 0.8319 to 3.3275, four times
// as much.
const WorkedMoment kWorkedMoments[] = {
    {20, "0.831886574074074", "8.16080729166667"}, {40, "3.3275462962963", "32.6432291666667"},
    {50, "5.19929108796296", "51.0050455729167"},  {60, "7.48697916666667", "73.447265625"},
    {80, "13.3101851851852", "130.572916666667"},  {100, "20.7971643518519", "204.020182291667"},
    {120, "29.9479166666667", "293.7890625"},
};

TEST(PitchMomentTest, WorkedValuesForTheDefaultWing) {
    DecimalMarkScope mark('.');
    for (const WorkedMoment& row : kWorkedMoments) {
        SCOPED_TRACE(row.speedKmh);
        const Extended moment = PitchMoment(kArea, kSpan, row.speedKmh);
        EXPECT_EQ(Shown(moment), row.kpm);
        // The factor is applied to the extended moment, not to the value already rounded for the
        // first text, which could change the last digits.
        EXPECT_EQ(Shown(moment * kNewtonMetresPerKpm), row.nm);
    }
}

TEST(PitchMomentTest, MilesPerHourAreConvertedAndRoundedToDoubleFirst) {
    DecimalMarkScope mark('.');
    // 50 mph becomes 80.467 km/h. The product is formed in the extended type and rounded once, and
    // that double is what PitchMoment receives.
    const double speedKmh = RoundToDouble(Extended(50.0) * kKmhPerMph);
    EXPECT_EQ(speedKmh, 80.467);
    const Extended moment = PitchMoment(kArea, kSpan, speedKmh);
    EXPECT_EQ(Shown(moment), "13.4660351604999");
    EXPECT_EQ(Shown(moment * kNewtonMetresPerKpm), "132.101804924504");
}

// The order of the steps and the widths of the constants fix the last bits:
// dividing by 3.6, an extended 0.03 or area² / span in one go all differ.
TEST(PitchMomentTest, EveryBitMatchesTheStepsComputedWithMpfr) {
    // The fixed seed makes a failing case come back on the next run.
    std::mt19937_64 random(1729);
    // Draws the exponent evenly, so that small and large magnitudes are equally likely.
    auto logUniform = [&](double lowExponent, double highExponent) {
        return std::pow(10.0, std::uniform_real_distribution<double>(lowExponent, highExponent)(random));
    };
    std::bernoulli_distribution negative(0.2);
    for (int i = 0; i < 20000; ++i) {
        // Every fourth case goes far beyond real wings. Area squared reaches 1e300, dividing by a
        // span of 1e-150 and multiplying by a speed squared of 1e200 leads to about 1e650: too
        // large for a double, but well within the extended range.
        const bool wide = i % 4 == 0;
        const double area = logUniform(wide ? -150 : -1, wide ? 150 : 2.5);
        const double span = (negative(random) ? -1 : 1) * logUniform(wide ? -150 : -1, wide ? 150 : 2);
        // Odd cases take whole km/h as on a speed scale; the others take a converted mph value,
        // which has a full set of mantissa bits.
        const double typicalSpeed = i % 2 ? std::uniform_int_distribution<int>(20, 120)(random)
                                          : RoundToDouble(Extended(logUniform(-1, 3)) * kKmhPerMph);
        const double speed = (negative(random) ? -1 : 1) * (wide ? logUniform(-100, 100) : typicalSpeed);
        // Hexadecimal floats show the inputs exactly, so a failing case can be repeated from the
        // message.
        SCOPED_TRACE(testing::Message() << std::hexfloat << "area " << area << " span " << span << " speed " << speed);
        const long double moment = AsLongDouble(PitchMoment(area, span, speed));
        const long double expected = OraclePitchMoment(area, span, speed);
        ASSERT_EQ(moment, expected) << std::hexfloat << moment << " vs " << expected;
    }
}

struct Scaling {
    const char* what;
    double area, span, speed;
    long double factor;  // against the default wing at 60 km/h
};

// Only the sign of the span reaches the moment, because area and speed are squared: -60 km/h gives
// factor 1, a span of -9.2 gives -1.
TEST(PitchMomentTest, ScalesWithSpeedAreaAndSpan) {
    const long double base = AsLongDouble(PitchMoment(kArea, kSpan, 60));
    const Scaling cases[] = {
        {"speed 0", kArea, kSpan, 0, 0},          {"negative speed", kArea, kSpan, -60, 1},
        {"double speed", kArea, kSpan, 120, 4},   {"area 0", 0, kSpan, 60, 0},
        {"negative area", -kArea, kSpan, 60, 1},  {"double area", 2 * kArea, kSpan, 60, 4},
        {"negative span", kArea, -kSpan, 60, -1}, {"double span", kArea, 2 * kSpan, 60, 0.5L},
    };
    for (const Scaling& c : cases) {
        SCOPED_TRACE(c.what);
        const long double moment = AsLongDouble(PitchMoment(c.area, c.span, c.speed));
        // A factor of 0 makes the tolerance 0 as well, so the moment must then be exactly zero.
        // Otherwise 1e-18 allows about nine times the extended spacing at 1.
        const long double expected = base * c.factor;
        // Equal apart from the last bits of rounding.
        EXPECT_LE(std::fabs(moment - expected), std::fabs(expected) * 1e-18L) << moment << " vs " << expected;
        // Needed for the zero rows, where a negative zero would pass the comparison above.
        EXPECT_EQ(std::signbit(moment), std::signbit(expected));
    }
}

// Faults arise at their operation, carry their message and leave a clean
// environment behind.
class PitchMomentFaultTest : public ::testing::Test {
protected:
    // Flags left over from earlier code would otherwise be blamed on this test.
    void SetUp() override { ResetFloatEnvironment(); }
    void TearDown() override {
        // Underflow is left out of the check, as it is allowed to happen silently. The reset that
        // follows keeps a failure here from spreading to the next test.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
        ResetFloatEnvironment();
    }
};

TEST_F(PitchMomentFaultTest, SpanZeroDividesByZero) {
    ExpectFault<EZeroDivide>([] { PitchMoment(5, 0, 40); }, "Gleitkommadivision durch Null");
    // Shows that the division comes before the speed is applied: multiplying by speed 0 first
    // would make it 0 / -0.0, an invalid operation instead. A negative zero span counts as zero.
    ExpectFault<EZeroDivide>([] { PitchMoment(5, -0.0, 0); }, "Gleitkommadivision durch Null");
}

TEST_F(PitchMomentFaultTest, AreaAndSpanZeroIsInvalid) {
    // Zero divided by zero is invalid rather than a division by zero, so the exception type
    // differs from that of span zero alone.
    ExpectFault<EInvalidOp>([] { PitchMoment(0, 0, 40); }, "Ungültige Gleitkommaoperation");
}

TEST_F(PitchMomentFaultTest, InfiniteSpeedTimesAreaZeroIsInvalid) {
    // Squaring an infinity raises nothing; the fault comes from multiplying it by the zero that
    // the area left.
    ExpectFault<EInvalidOp>([] { PitchMoment(0, 1, HUGE_VAL); }, "Ungültige Gleitkommaoperation");
}

TEST_F(PitchMomentFaultTest, HugeMomentOverflowsOnlyWhenRoundedToDouble) {
    // 1e160 squared is 1e320, above the largest double of about 1.8e308 but an ordinary extended
    // value.
    const Extended moment = PitchMoment(1e160, 1, 100);
    EXPECT_TRUE(IsFinite(moment));
    EXPECT_GT(moment, Extended(1e308));
    ExpectFault<EOverflow>([&] { RoundToDouble(moment); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([&] { RoundToDouble(moment * kNewtonMetresPerKpm); }, "Gleitkommaüberlauf");
}

TEST_F(PitchMomentFaultTest, TinyMomentUnderflowsSilentlyToZero) {
    // 1e-200 squared is 1e-400, below the smallest double of about 4.9e-324, so rounding gives
    // zero and no exception.
    const Extended moment = PitchMoment(1e-200, 1, 100);
    EXPECT_GT(moment, Extended(0.0));
    EXPECT_EQ(RoundToDouble(moment), 0.0);
    EXPECT_EQ(RoundToDouble(PitchMoment(1e-200, 1, 40) * kNewtonMetresPerKpm), 0.0);
}

}  // namespace
