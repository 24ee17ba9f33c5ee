#pragma once
// The type of the program's extended arithmetic: the x87 long double where
// the processor has it, the same format computed in software everywhere else
// (and wherever the build is configured with PITCHMOMENT_SOFT_EXTENDED).
// Both give the same bits and the same faults for every operation.

#include "core/CheckedArithmetic.h"
#include "core/ExtendedImage.h"
#include "core/ExtendedKind.h"

#if defined(PITCHMOMENT_X87_EXTENDED)
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");
using Extended = long double;
#else
#include "core/SoftExtended.h"
using Extended = SoftExtended;
#endif
