#pragma once
// Correctly rounded conversion of a decimal digit string to the extended format.

#include "core/Extended.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The magnitude digits × 10^exponent (digits: ASCII decimal digits, at least one)
// rounded to the nearest extended value, ties to even; a magnitude below the
// extended range becomes a denormal or zero. nullopt when the exact magnitude
// exceeds the largest finite extended value. Leaves errno and the
// floating-point fault flags as it found them.
std::optional<Extended> DecimalToExtended(std::string_view digits, std::int64_t exponent);
