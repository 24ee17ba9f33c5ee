// The software extended type against the x87 itself, over a million operands
// of each kind for every operation the program performs: bit for bit, and
// the same fault at the same operation. The hardware is the reference here,
// not MPFR, which the software type is built on.

#include "core/CheckedArithmetic.h"
#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "core/SoftExtended.h"
#include "support/FloatTesting.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr int kOperations = 1'000'000;
constexpr int kMaxExponent = 0x7FFE;  // of a finite value
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// What an operation gave: its fault, or the bits of its result.
struct Outcome {
    enum Kind { Value, InvalidOp, ZeroDivide, Overflow } kind = Value;
    ExtendedImage image;
    double asDouble = 0;  // for the conversions to double
    std::int64_t asInteger = 0;

    bool operator==(const Outcome& other) const {
        if (kind != other.kind) return false;
        if (kind != Value) return true;
        return image == other.image &&
               std::bit_cast<std::uint64_t>(asDouble) == std::bit_cast<std::uint64_t>(other.asDouble) &&
               asInteger == other.asInteger;
    }
};

std::string Describe(ExtendedImage image) {
    std::ostringstream text;
    text << std::hex << "{" << image.signAndExponent << ", " << image.significand << "}";
    return text.str();
}

std::string Describe(const Outcome& outcome) {
    static const char* const kKinds[] = {"value", "EInvalidOp", "EZeroDivide", "EOverflow"};
    std::ostringstream text;
    text << kKinds[outcome.kind];
    if (outcome.kind == Outcome::Value)
        text << " " << Describe(outcome.image) << " double " << std::hexfloat << outcome.asDouble << " integer "
             << std::dec << outcome.asInteger;
    return text.str();
}

template <class Call>
Outcome Capture(Call call) {
    Outcome outcome;
    try {
        call(outcome);
    } catch (const EInvalidOp&) {
        outcome = Outcome{};
        outcome.kind = Outcome::InvalidOp;
    } catch (const EZeroDivide&) {
        outcome = Outcome{};
        outcome.kind = Outcome::ZeroDivide;
    } catch (const EOverflow&) {
        outcome = Outcome{};
        outcome.kind = Outcome::Overflow;
    }
    return outcome;
}

// NaNs are compared as NaNs: the software type makes the x87's default NaN,
// where the x87 passes on a NaN operand's payload. No NaN outlives the
// operation that makes it: every one raises EInvalidOp.
ExtendedImage Canonical(ExtendedImage image) {
    if (image.Exponent() == 0x7FFF && (image.significand << 1) != 0) return {0xFFFF, 0xC000000000000000};
    return image;
}

// Operands: random bit patterns of every canonical encoding, denormals,
// values near the top and the bottom of the range, short significands whose
// products and sums are exact or exact ties, and the special values.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    ExtendedImage Next() {
        switch (Pick(8)) {
        case 0:
        case 1:
            return RandomPattern();
        case 2:
            return Denormal();
        case 3:
            return WithExponent(kMaxExponent - Pick(80));
        case 4:
            return WithExponent(1 + Pick(80));
        case 5:
            return WithExponent(ExtendedImage::kBias - 40 + Pick(80), ShortSignificand());
        case 6:
            return WithExponent(static_cast<int>(Pick(kMaxExponent) + 1), ShortSignificand());
        default:
            return Special();
        }
    }

    // A second operand that puts a product or quotient with `first` near the
    // top or the bottom of the range, or a sum at a tie.
    ExtendedImage Partner(ExtendedImage first, char operation) {
        const int e = first.Exponent() == 0 ? 1 : first.Exponent();
        switch (Pick(4)) {
        case 0:  // product or quotient near the largest value
            return WithExponent(Clamp(operation == '/' ? e - kMaxExponent + ExtendedImage::kBias + Spread()
                                                       : kMaxExponent - e + ExtendedImage::kBias + Spread()));
        case 1:  // near the smallest normal value and among the denormals
            return WithExponent(Clamp(operation == '/' ? e + ExtendedImage::kBias - 1 + Spread() - Pick(64)
                                                       : ExtendedImage::kBias + 1 - e + Spread() - Pick(64)),
                                Pick(2) ? ShortSignificand() : Significand());
        case 2:  // half a unit of the last place of `first`, or 1.5 units: ties
            return WithExponent(Clamp(e - 64 + static_cast<int>(Pick(2))), kIntegerBit | (Pick(2) << 62));
        default:
            return Next();
        }
    }

    std::uint64_t Bits() { return random_(); }
    std::uint64_t Pick(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random_); }

    ExtendedImage WithExponent(int exponent, std::uint64_t significand) {
        const std::uint16_t sign = Pick(2) ? 0x8000 : 0;
        if (exponent <= 0) return {sign, significand >> std::min(63, 1 - exponent)};
        return {static_cast<std::uint16_t>(sign | exponent), significand | kIntegerBit};
    }
    ExtendedImage WithExponent(int exponent) { return WithExponent(exponent, Significand()); }

private:
    int Spread() { return static_cast<int>(Pick(9)) - 4; }
    static int Clamp(int exponent) { return std::max(-70, std::min(kMaxExponent, exponent)); }

    // Random bits, or all ones, or only the integer bit.
    std::uint64_t Significand() {
        switch (Pick(6)) {
        case 0:
            return ~std::uint64_t{0};
        case 1:
            return kIntegerBit;
        default:
            return random_() | kIntegerBit;
        }
    }

    // Up to 33 significant bits at the top.
    std::uint64_t ShortSignificand() { return (random_() | 1) << (31 + Pick(32)) | kIntegerBit; }

    ExtendedImage RandomPattern() {
        const auto signAndExponent = static_cast<std::uint16_t>(random_());
        std::uint64_t significand = random_();
        if ((signAndExponent & 0x7FFF) == 0)
            significand &= ~kIntegerBit;
        else
            significand |= kIntegerBit;
        return {signAndExponent, significand};
    }

    ExtendedImage Denormal() {
        const std::uint16_t sign = Pick(2) ? 0x8000 : 0;
        return {sign, (random_() & ~kIntegerBit) >> Pick(64)};
    }

    ExtendedImage Special() {
        static const ExtendedImage kSpecials[] = {
            {0x0000, 0},
            {0x8000, 0},
            {0x7FFF, kIntegerBit},                // infinity
            {0x7FFF, 0xC000000000000000},         // quiet NaN
            {kMaxExponent, ~std::uint64_t{0}},    // largest
            {0x0001, kIntegerBit},                // smallest normal
            {0x0000, 1},                          // smallest denormal
            {0x0000, kIntegerBit - 1},            // largest denormal
            {ExtendedImage::kBias, kIntegerBit},  // 1
            {0x43FE, 0xFFFFFFFFFFFFF800},         // DBL_MAX
            {0x43FE, 0xFFFFFFFFFFFFFC00},         // DBL_MAX + half a unit: the tie to 2^1024
            {0x3C01, kIntegerBit},                // DBL_MIN
            {0x3BCD, kIntegerBit},                // the smallest double denormal
            {0x3BCC, kIntegerBit},                // half of it
        };
        ExtendedImage image = kSpecials[Pick(std::size(kSpecials))];
        if (Pick(2)) image.signAndExponent ^= 0x8000;
        return image;
    }

    std::mt19937_64 random_;
};

class SoftExtendedVsX87Test : public ::testing::Test {
protected:
    void SetUp() override { ResetFloatEnvironment(); }
    void TearDown() override { ResetFloatEnvironment(); }

    // Runs the check on a million operand pairs; stops at the first few differences.
    void ExpectSameOnPairs(char operation, const std::function<Outcome(long double, long double)>& x87,
                           const std::function<Outcome(SoftExtended, SoftExtended)>& soft) {
        OperandSource source(0x5EED0000u + static_cast<unsigned char>(operation));
        int differences = 0;
        for (int i = 0; i < kOperations && differences < 5; ++i) {
            const ExtendedImage a = source.Next();
            const ExtendedImage b = source.Partner(a, operation);
            const Outcome expected = x87(LongDoubleOf(a), LongDoubleOf(b));
            const Outcome actual = soft(SoftExtended::FromImage(a), SoftExtended::FromImage(b));
            if (!(expected == actual)) {
                ++differences;
                ADD_FAILURE() << Describe(a) << " " << operation << " " << Describe(b) << ": x87 " << Describe(expected)
                              << ", software " << Describe(actual);
            }
        }
    }
};

template <class T, class Operation>
auto Arithmetic(Operation operation) {
    return [operation](T a, T b) {
        return Capture([&](Outcome& outcome) { outcome.image = Canonical(ImageOf(operation(a, b))); });
    };
}

TEST_F(SoftExtendedVsX87Test, Multiply) {
    ExpectSameOnPairs('*', Arithmetic<long double>([](auto a, auto b) { return CheckedMultiply(a, b); }),
                      Arithmetic<SoftExtended>([](auto a, auto b) { return CheckedMultiply(a, b); }));
}

TEST_F(SoftExtendedVsX87Test, Divide) {
    ExpectSameOnPairs('/', Arithmetic<long double>([](auto a, auto b) { return CheckedDivide(a, b); }),
                      Arithmetic<SoftExtended>([](auto a, auto b) { return CheckedDivide(a, b); }));
}

TEST_F(SoftExtendedVsX87Test, Add) {
    ExpectSameOnPairs('+', Arithmetic<long double>([](auto a, auto b) { return CheckedAdd(a, b); }),
                      Arithmetic<SoftExtended>([](auto a, auto b) { return CheckedAdd(a, b); }));
}

TEST_F(SoftExtendedVsX87Test, Subtract) {
    ExpectSameOnPairs('-', Arithmetic<long double>([](auto a, auto b) { return CheckedSubtract(a, b); }),
                      Arithmetic<SoftExtended>([](auto a, auto b) { return CheckedSubtract(a, b); }));
}

// The six comparisons and the sign test, as one bit pattern.
template <class T>
Outcome Compare(T a, T b) {
    Outcome outcome;
    outcome.asInteger = (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5 |
                        (-a < b) << 6 | (a == -b) << 7;
    return outcome;
}

TEST_F(SoftExtendedVsX87Test, Compare) {
    ExpectSameOnPairs('<', Compare<long double>, Compare<SoftExtended>);
}

// Rounding to double where a value is stored, with its overflow fault; the
// operands lie all over the range and around the double range's ends.
TEST_F(SoftExtendedVsX87Test, RoundToDouble) {
    OperandSource source(41);
    int differences = 0;
    for (int i = 0; i < kOperations && differences < 5; ++i) {
        ExtendedImage a = source.Next();
        switch (source.Pick(4)) {
        case 0:  // near the largest double
            a = source.WithExponent(0x43FE - 2 + static_cast<int>(source.Pick(4)), source.Bits());
            break;
        case 1:  // among the double denormals
            a = source.WithExponent(0x3C01 - 60 + static_cast<int>(source.Pick(64)), source.Bits());
            break;
        case 2:  // ties at the 53rd bit
            a.significand = (a.significand & ~std::uint64_t{0x7FF}) | 0x400;
            break;
        default:
            break;
        }
        const Outcome expected = Capture([&](Outcome& o) { o.asDouble = RoundToDouble(LongDoubleOf(a)); });
        const Outcome actual = Capture([&](Outcome& o) { o.asDouble = RoundToDouble(SoftExtended::FromImage(a)); });
        if (!(expected == actual)) {
            ++differences;
            ADD_FAILURE() << "to double " << Describe(a) << ": x87 " << Describe(expected) << ", software "
                          << Describe(actual);
        }
    }
}

// Loading doubles (every bit pattern, NaN payloads included) and integers.
TEST_F(SoftExtendedVsX87Test, FromDoubleAndInteger) {
    std::mt19937_64 random(43);
    int differences = 0;
    for (int i = 0; i < kOperations && differences < 5; ++i) {
        std::uint64_t bits = random();
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF >> (random() % 53);  // denormals
        const double d = std::bit_cast<double>(bits);
        const auto n = static_cast<int>(i % 3 == 0 ? random() : random() % 2001 - 1000);
        if (!(ImageOf(static_cast<long double>(d)) == ImageOf(SoftExtended(d)))) {
            ++differences;
            ADD_FAILURE() << "from double " << std::hexfloat << d << ": x87 "
                          << Describe(ImageOf(static_cast<long double>(d))) << ", software "
                          << Describe(ImageOf(SoftExtended(d)));
        }
        if (!(ImageOf(static_cast<long double>(n)) == ImageOf(SoftExtended(n)))) {
            ++differences;
            ADD_FAILURE() << "from integer " << n;
        }
    }
}

// Truncation toward zero, as a chart coordinate is made a pixel.
TEST_F(SoftExtendedVsX87Test, TruncateToInteger) {
    OperandSource source(47);
    int differences = 0;
    for (int i = 0; i < kOperations && differences < 5; ++i) {
        const int exponent = static_cast<int>(source.Pick(ExtendedImage::kBias + 63));
        const ExtendedImage a = source.WithExponent(exponent, source.Pick(3) ? source.Bits() : std::uint64_t{0});
        const auto expected = static_cast<std::int64_t>(LongDoubleOf(a));
        const std::int64_t actual = TruncateToInteger(SoftExtended::FromImage(a));
        if (expected != actual) {
            ++differences;
            ADD_FAILURE() << "truncate " << Describe(a) << ": x87 " << expected << ", software " << actual;
        }
    }
}

}  // namespace
