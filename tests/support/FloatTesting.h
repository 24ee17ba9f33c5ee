#pragma once
// Test support for the floating-point environment: the x87 control word and
// the check that an operation raises its fault and leaves no fault flag set.

#include "core/Exceptions.h"

#include <cfenv>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline std::uint16_t X87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void SetX87ControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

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
