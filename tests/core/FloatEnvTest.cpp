#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "support/FloatTesting.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

class FloatEnvTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFloatEnvironment(); }
    void TearDown() override { ResetFloatEnvironment(); }
};

TEST_F(FloatEnvTest, RoundToDoubleOverflowsBeyondTheDoubleRange) {
    const long double beyond = static_cast<long double>(DBL_MAX) * 2;
    ExpectFault<EOverflow>([&] { RoundToDouble(beyond); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([&] { RoundToDouble(-beyond); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([] { RoundToDouble(1e400L); }, "Gleitkommaüberlauf");
    // Up to half a unit above the largest double still rounds down to it.
    const long double justAbove = static_cast<long double>(DBL_MAX) * (1 + 0x1p-55L);
    EXPECT_EQ(RoundToDouble(justAbove), DBL_MAX);
}

TEST_F(FloatEnvTest, RoundToDoubleUnderflowsSilently) {
    EXPECT_EQ(RoundToDouble(1e-400L), 0.0);
    EXPECT_TRUE(std::signbit(RoundToDouble(-1e-400L)));
    const long double denormal = 0x1p-1070L;
    EXPECT_EQ(RoundToDouble(denormal), 0x1p-1070);
    EXPECT_EQ(RoundToDouble(0x1.8p-1074L), 0x1p-1073);  // a tie between denormals goes to even
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

TEST_F(FloatEnvTest, RoundToDoubleRoundsToNearestEven) {
    EXPECT_EQ(RoundToDouble(1.0L + 0x1p-53L), 1.0);
    EXPECT_EQ(RoundToDouble(1.0L + 0x1p-53L + 0x1p-63L), 1.0 + 0x1p-52);
    EXPECT_EQ(RoundToDouble(HUGE_VALL), HUGE_VAL);
}

TEST_F(FloatEnvTest, CheckedDivideRaisesAtTheDivision) {
    ExpectFault<EZeroDivide>([] { CheckedDivide(5, 0); }, "Gleitkommadivision durch Null");
    ExpectFault<EZeroDivide>([] { CheckedDivide(-5, -0.0L); }, "Gleitkommadivision durch Null");
    ExpectFault<EInvalidOp>([] { CheckedDivide(0, 0); }, "Ungültige Gleitkommaoperation");
    ExpectFault<EInvalidOp>([] { CheckedDivide(HUGE_VALL, -HUGE_VALL); }, "Ungültige Gleitkommaoperation");
    ExpectFault<EOverflow>([] { CheckedDivide(1e4000L, 1e-4000L); }, "Gleitkommaüberlauf");
}

TEST_F(FloatEnvTest, CheckedDivideDividesInExtendedPrecision) {
    EXPECT_EQ(CheckedDivide(11.5L, 9.2L), 11.5L / 9.2L);
    EXPECT_EQ(CheckedDivide(1, 3) * 3, 1.0L);
    EXPECT_NE(CheckedDivide(1, 3), static_cast<long double>(1.0 / 3.0));
    EXPECT_EQ(CheckedDivide(0, 5), 0.0L);
    EXPECT_EQ(CheckedDivide(1, HUGE_VALL), 0.0L);
    EXPECT_EQ(CheckedDivide(0x1p-16380L, 0x1p10L), 0x1p-16390L);  // a denormal, silently
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

using ExtendedOperation = long double (*)(long double, long double);

struct CheckedFaultCase {
    const char* what;
    ExtendedOperation operation;
    long double a;
    long double b;
    FloatFault fault;
};

constexpr long double kLargest = LDBL_MAX;
constexpr long double kInfinity = HUGE_VALL;

TEST_F(FloatEnvTest, CheckedOperationsRaiseAtTheOperation) {
    const CheckedFaultCase cases[] = {
        {"mph near the top times 1.60934", CheckedMultiply, 1e4932L, 1.60934, FloatFault::Overflow},
        {"negative product", CheckedMultiply, -3e4931L, 4, FloatFault::Overflow},
        {"two large factors", CheckedMultiply, 1e3000L, 1e2000L, FloatFault::Overflow},
        {"infinity times zero", CheckedMultiply, kInfinity, 0, FloatFault::InvalidOp},
        {"zero times minus infinity", CheckedMultiply, 0, -kInfinity, FloatFault::InvalidOp},
        {"NaN factor", CheckedMultiply, NAN, 1, FloatFault::InvalidOp},
        {"sum of the largest", CheckedAdd, kLargest, kLargest, FloatFault::Overflow},
        {"infinity plus minus infinity", CheckedAdd, kInfinity, -kInfinity, FloatFault::InvalidOp},
        {"largest below minus largest", CheckedSubtract, -kLargest, kLargest, FloatFault::Overflow},
        {"infinity minus infinity", CheckedSubtract, kInfinity, kInfinity, FloatFault::InvalidOp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto call = [&] { c.operation(c.a, c.b); };
        if (c.fault == FloatFault::Overflow)
            ExpectFault<EOverflow>(call, "Gleitkommaüberlauf");
        else
            ExpectFault<EInvalidOp>(call, "Ungültige Gleitkommaoperation");
    }
}

TEST_F(FloatEnvTest, CheckedOperationsGiveTheExtendedResult) {
    volatile long double a = 50.0L;  // kept from constant folding
    volatile long double b = 1.60934;
    EXPECT_EQ(CheckedMultiply(a, b), a * b);
    EXPECT_NE(CheckedMultiply(a, b), static_cast<long double>(50.0 * 1.60934));
    EXPECT_EQ(CheckedAdd(1.0L, 0x1p-63L), 1.0L + 0x1p-63L);
    EXPECT_EQ(CheckedSubtract(1.0L, 0x1p-64L), 1.0L - 0x1p-64L);
    // Up to the top of the range, and rounding back into it, is no overflow.
    EXPECT_EQ(CheckedMultiply(kLargest / 4, 4), kLargest);
    EXPECT_EQ(CheckedAdd(kLargest, 1), kLargest);
    EXPECT_EQ(CheckedSubtract(240, kLargest), -kLargest);
    // Below the range: a denormal or zero, silently.
    EXPECT_EQ(CheckedMultiply(0x1p-16000L, 0x1p-390L), 0x1p-16390L);
    EXPECT_EQ(CheckedMultiply(0x1p-16000L, 0x1p-1000L), 0.0L);
    // An infinite operand is no new fault; its infinity carries on.
    EXPECT_EQ(CheckedMultiply(kInfinity, 2), kInfinity);
    EXPECT_EQ(CheckedSubtract(20, kInfinity), -kInfinity);
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

// 1 + 2^-63 exists only with a 64-bit significand; upward rounding makes
// 1 + 2^-70 larger than 1.
bool ComputesLikeExtendedToNearest() {
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-63L;
    volatile long double tinier = 0x1p-70L;
    const long double sum = one + tiny;
    const long double rounded = one + tinier;
    return sum != 1.0L && rounded == 1.0L;
}

TEST_F(FloatEnvTest, ResetRestoresExtendedPrecisionAndNearestRounding) {
    ASSERT_TRUE(ComputesLikeExtendedToNearest());
    // Double precision (bits 8-9 = 10), upward rounding (bits 10-11 = 10).
    SetX87ControlWord(static_cast<std::uint16_t>((X87ControlWord() & ~0x0F00) | 0x0A00));
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);
    EXPECT_FALSE(ComputesLikeExtendedToNearest());

    ResetFloatEnvironment();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(X87ControlWord() & 0x0F00, 0x0300);
    EXPECT_TRUE(ComputesLikeExtendedToNearest());
}

// Doubles are computed by the SSE unit, which has its own rounding mode and
// can flush denormals to zero: 1 + 2^-60 rounds to 1, and the denormal
// 2^-1074 and 2^-1022 / 2 survive a product.
bool ComputesDoublesToNearestWithDenormals() {
    volatile double one = 1.0;
    volatile double tiny = 0x1p-60;
    volatile double denormal = 0x1p-1074;
    volatile double smallestNormal = 0x1p-1022;
    volatile double half = 0.5;
    const double sum = one + tiny;
    const double denormalTimesOne = denormal * one;
    const double halved = smallestNormal * half;
    return sum == 1.0 && denormalTimesOne == 0x1p-1074 && halved == 0x1p-1023;
}

TEST_F(FloatEnvTest, ResetRestoresTheSseUnitToo) {
    ASSERT_TRUE(ComputesDoublesToNearestWithDenormals());
    // Upward rounding (bits 13-14 = 10), flush to zero (bit 15), denormals are zero (bit 6).
    std::uint32_t mxcsr = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~0x6000u) | 0x4000u | 0x8000u | 0x0040u;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    EXPECT_FALSE(ComputesDoublesToNearestWithDenormals());

    ResetFloatEnvironment();
    EXPECT_TRUE(ComputesDoublesToNearestWithDenormals());
}

TEST_F(FloatEnvTest, RaisingAFaultResetsTheEnvironmentFirst) {
    std::fesetround(FE_DOWNWARD);
    std::feraiseexcept(FE_INVALID);
    EXPECT_THROW(RaiseFloatFault(FloatFault::Overflow), EOverflow);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// The class tree the error reporting relies on.
TEST(FloatFaultTest, FaultsAreMathErrorsAndExternal) {
    try {
        RaiseFloatFault(FloatFault::ZeroDivide);
        ADD_FAILURE() << "no fault raised";
    } catch (const EMathError& error) {
        EXPECT_NE(dynamic_cast<const EExternal*>(&error), nullptr);
        EXPECT_NE(dynamic_cast<const EZeroDivide*>(&error), nullptr);
        EXPECT_STREQ(error.what(), "Gleitkommadivision durch Null");
    }
    ResetFloatEnvironment();
}

}  // namespace
