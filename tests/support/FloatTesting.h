#pragma once
// Test support for the floating-point environment and the extended type: the
// check that an operation raises its fault and leaves no fault flag set, the
// x87 control word, and extended values held as long double.

#include "core/Exceptions.h"
#include "core/Extended.h"
#include "core/ExtendedImage.h"

#include <cfenv>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

template <class Fault, class Call>
void ExpectFault(Call call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no fault raised";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.Message(), message);
    }
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

#if defined(__i386__) || defined(__x86_64__)
inline std::uint16_t X87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void SetX87ControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}
#endif

// Puts the floating-point unit in a state the program never computes in:
// double precision with some traps unmasked on the x87, upward rounding
// elsewhere.
inline void DisturbFloatEnvironment() {
#if defined(__i386__) || defined(__x86_64__)
    SetX87ControlWord(0x0272);
#else
    std::fesetround(FE_UPWARD);
#endif
}

// Whether the unit computes as ResetFloatEnvironment leaves it: rounding to
// nearest, and on the x87 extended precision with all traps masked.
inline bool FloatEnvironmentIsReset() {
    bool reset = std::fegetround() == FE_TONEAREST;
#if defined(__i386__) || defined(__x86_64__)
    reset = reset && (X87ControlWord() & 0x0F3F) == 0x033F;
#endif
    return reset;
}

// The tests compare extended values as long double: the x87 format itself on
// x86, a format that holds every extended value exactly where long double is
// the 128-bit quad (arm64). The MPFR oracle answers in long double too.
inline long double AsLongDouble(Extended x) {
    return static_cast<long double>(x);
}

inline Extended ToExtended(long double x) {
    return Extended(x);
}

inline ExtendedImage ImageOfValue(long double x) {
    return ImageOf(ToExtended(x));
}

inline long double ValueOfImage(ExtendedImage image) {
#if defined(PITCHMOMENT_X87_EXTENDED)
    return LongDoubleOf(image);
#else
    return static_cast<long double>(SoftExtended::FromImage(image));
#endif
}

// The ends of the extended range, whatever long double is.
inline long double ExtendedMax() {
    return ValueOfImage({0x7FFE, ~std::uint64_t{0}});
}
inline long double ExtendedMinNormal() {
    return ValueOfImage({0x0001, std::uint64_t{1} << 63});
}
inline long double ExtendedDenormMin() {
    return ValueOfImage({0x0000, 1});
}

// The next extended value above a finite x >= 0.
inline long double NextExtendedAbove(long double x) {
    ExtendedImage image = ImageOfValue(x);
    if (image.significand == ~std::uint64_t{0}) {
        image.significand = std::uint64_t{1} << 63;
        ++image.signAndExponent;
    } else if (image.Exponent() == 0 && image.significand == (std::uint64_t{1} << 63) - 1) {
        image = {0x0001, std::uint64_t{1} << 63};
    } else {
        ++image.significand;
    }
    return ValueOfImage(image);
}
