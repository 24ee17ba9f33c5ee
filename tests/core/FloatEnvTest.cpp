#include "core/CheckedArithmetic.h"
#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "core/SoftExtended.h"
#include "support/FloatTesting.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

class FloatEnvTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFloatEnvironment(); }
    void TearDown() override { ResetFloatEnvironment(); }
};

// The checked operations, for the x87 long double (where there is one) and
// for the software type alike: the same results, the same faults.
template <class T>
class CheckedOperationsTest : public FloatEnvTest {
protected:
    // Literals are long double: exact on x86, rounded to the nearest extended
    // value where long double is wider.
    static T V(long double x) { return T(x); }
    static T Largest() { return T(ExtendedMax()); }
    static T Infinity() { return V(HUGE_VALL); }
};

#if defined(PITCHMOMENT_X87_EXTENDED)
using ExtendedTypes = ::testing::Types<long double, SoftExtended>;
#else
using ExtendedTypes = ::testing::Types<SoftExtended>;
#endif
TYPED_TEST_SUITE(CheckedOperationsTest, ExtendedTypes);

TYPED_TEST(CheckedOperationsTest, RoundToDoubleOverflowsBeyondTheDoubleRange) {
    using T = TypeParam;
    const T beyond = T(DBL_MAX) * T(2);
    ExpectFault<EOverflow>([&] { RoundToDouble(beyond); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([&] { RoundToDouble(-beyond); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([] { RoundToDouble(TestFixture::V(1e400L)); }, "Gleitkommaüberlauf");
    // Up to half a unit above the largest double still rounds down to it;
    // exactly half a unit is a tie that goes to the even 2^1024.
    EXPECT_EQ(RoundToDouble(T(DBL_MAX) * TestFixture::V(1 + 0x1p-55L)), DBL_MAX);
    EXPECT_EQ(RoundToDouble(TestFixture::V(0x1.fffffffffffff7fep1023L)), DBL_MAX);
    ExpectFault<EOverflow>([] { RoundToDouble(TestFixture::V(0x1.fffffffffffff8p1023L)); }, "Gleitkommaüberlauf");
}

TYPED_TEST(CheckedOperationsTest, RoundToDoubleUnderflowsSilently) {
    using T = TypeParam;
    EXPECT_EQ(RoundToDouble(TestFixture::V(1e-400L)), 0.0);
    EXPECT_TRUE(std::signbit(RoundToDouble(TestFixture::V(-1e-400L))));
    EXPECT_EQ(RoundToDouble(TestFixture::V(0x1p-1070L)), 0x1p-1070);
    EXPECT_EQ(RoundToDouble(TestFixture::V(0x1.8p-1074L)), 0x1p-1073);  // a tie between denormals goes to even
    EXPECT_EQ(RoundToDouble(TestFixture::V(0x1p-1075L)), 0.0);          // half the smallest: a tie, to even zero
    EXPECT_EQ(RoundToDouble(TestFixture::V(0x1.0000000000000002p-1075L)), 0x1p-1074);
    EXPECT_EQ(RoundToDouble(T(ExtendedDenormMin())), 0.0);
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

TYPED_TEST(CheckedOperationsTest, RoundToDoubleRoundsToNearestEven) {
    EXPECT_EQ(RoundToDouble(TestFixture::V(1.0L + 0x1p-53L)), 1.0);
    EXPECT_EQ(RoundToDouble(TestFixture::V(1.0L + 0x1p-53L + 0x1p-63L)), 1.0 + 0x1p-52);
    EXPECT_EQ(RoundToDouble(TestFixture::V(1.0L + 0x3p-53L)), 1.0 + 0x1p-51);  // a tie, to even
    EXPECT_EQ(RoundToDouble(TestFixture::Infinity()), HUGE_VAL);
}

TYPED_TEST(CheckedOperationsTest, CheckedDivideRaisesAtTheDivision) {
    using T = TypeParam;
    ExpectFault<EZeroDivide>([] { CheckedDivide(T(5), T(0)); }, "Gleitkommadivision durch Null");
    ExpectFault<EZeroDivide>([] { CheckedDivide(T(-5), T(-0.0)); }, "Gleitkommadivision durch Null");
    ExpectFault<EInvalidOp>([] { CheckedDivide(T(0), T(0)); }, "Ungültige Gleitkommaoperation");
    ExpectFault<EInvalidOp>([] { CheckedDivide(TestFixture::Infinity(), -TestFixture::Infinity()); },
                            "Ungültige Gleitkommaoperation");
    ExpectFault<EOverflow>([] { CheckedDivide(TestFixture::V(1e4000L), TestFixture::V(1e-4000L)); },
                           "Gleitkommaüberlauf");
}

TYPED_TEST(CheckedOperationsTest, CheckedDivideDividesInExtendedPrecision) {
    using T = TypeParam;
    EXPECT_EQ(CheckedDivide(T(1), T(3)) * T(3), T(1));
    EXPECT_NE(CheckedDivide(T(1), T(3)), T(1.0 / 3.0));
    // 1/3 rounded to 64 bits: 0xAAAA…AAAB × 2^-65.
    EXPECT_EQ(ImageOf(CheckedDivide(T(1), T(3))), (ExtendedImage{0x3FFD, 0xAAAAAAAAAAAAAAABu}));
    EXPECT_EQ(CheckedDivide(T(0), T(5)), T(0));
    EXPECT_EQ(CheckedDivide(T(1), TestFixture::Infinity()), T(0));
    EXPECT_EQ(CheckedDivide(TestFixture::V(0x1p-16380L), TestFixture::V(0x1p10L)), TestFixture::V(0x1p-16390L));
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

TYPED_TEST(CheckedOperationsTest, CheckedOperationsRaiseAtTheOperation) {
    using T = TypeParam;
    using Operation = T (*)(T, T);
    struct Case {
        const char* what;
        Operation operation;
        T a;
        T b;
        FloatFault fault;
    };
    const T largest = TestFixture::Largest();
    const T infinity = TestFixture::Infinity();
    const T nan = infinity - infinity;
    auto multiply = [](T a, T b) { return CheckedMultiply(a, b); };
    auto add = [](T a, T b) { return CheckedAdd(a, b); };
    auto subtract = [](T a, T b) { return CheckedSubtract(a, b); };
    const Case cases[] = {
        {"mph near the top times 1.60934", multiply, TestFixture::V(1e4932L), T(1.60934), FloatFault::Overflow},
        {"negative product", multiply, TestFixture::V(-3e4931L), T(4), FloatFault::Overflow},
        {"two large factors", multiply, TestFixture::V(1e3000L), TestFixture::V(1e2000L), FloatFault::Overflow},
        {"infinity times zero", multiply, infinity, T(0), FloatFault::InvalidOp},
        {"zero times minus infinity", multiply, T(0), -infinity, FloatFault::InvalidOp},
        {"NaN factor", multiply, nan, T(1), FloatFault::InvalidOp},
        {"sum of the largest", add, largest, largest, FloatFault::Overflow},
        {"infinity plus minus infinity", add, infinity, -infinity, FloatFault::InvalidOp},
        {"largest below minus largest", subtract, -largest, largest, FloatFault::Overflow},
        {"infinity minus infinity", subtract, infinity, infinity, FloatFault::InvalidOp},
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

TYPED_TEST(CheckedOperationsTest, CheckedOperationsGiveTheExtendedResult) {
    using T = TypeParam;
    const T largest = TestFixture::Largest();
    const T infinity = TestFixture::Infinity();
    // 50 × 1.60934 needs more than a double's 53 bits.
    EXPECT_NE(CheckedMultiply(T(50), T(1.60934)), T(50.0 * 1.60934));
    EXPECT_EQ(CheckedAdd(T(1), TestFixture::V(0x1p-63L)), TestFixture::V(1.0L + 0x1p-63L));
    EXPECT_EQ(CheckedAdd(T(1), TestFixture::V(0x1p-64L)), T(1));  // a tie, to even
    EXPECT_EQ(CheckedAdd(T(1), TestFixture::V(0x3p-65L)), TestFixture::V(1.0L + 0x1p-63L));
    EXPECT_EQ(CheckedSubtract(T(1), TestFixture::V(0x1p-64L)), TestFixture::V(1.0L - 0x1p-64L));
    // Up to the top of the range, and rounding back into it, is no overflow.
    EXPECT_EQ(CheckedMultiply(CheckedDivide(largest, T(4)), T(4)), largest);
    EXPECT_EQ(CheckedAdd(largest, T(1)), largest);
    EXPECT_EQ(CheckedSubtract(T(240), largest), -largest);
    // Below the range: a denormal or zero, silently.
    EXPECT_EQ(CheckedMultiply(TestFixture::V(0x1p-16000L), TestFixture::V(0x1p-390L)), TestFixture::V(0x1p-16390L));
    EXPECT_EQ(CheckedMultiply(TestFixture::V(0x1p-16000L), TestFixture::V(0x1p-1000L)), T(0));
    EXPECT_EQ(CheckedMultiply(T(ExtendedDenormMin()), TestFixture::V(0.5L)), T(0));  // a tie, to even zero
    EXPECT_EQ(CheckedMultiply(T(ExtendedDenormMin()), TestFixture::V(1.5L)), TestFixture::V(2 * ExtendedDenormMin()));
    // Signs of zero.
    EXPECT_TRUE(std::signbit(static_cast<long double>(CheckedMultiply(T(-0.0), T(5)))));
    EXPECT_FALSE(std::signbit(static_cast<long double>(CheckedSubtract(T(5), T(5)))));
    // An infinite operand is no new fault; its infinity carries on.
    EXPECT_EQ(CheckedMultiply(infinity, T(2)), infinity);
    EXPECT_EQ(CheckedSubtract(T(20), infinity), -infinity);
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

#if defined(__i386__) || defined(__x86_64__)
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

#endif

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
