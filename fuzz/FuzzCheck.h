#pragma once
// What the fuzz targets share: the bit-exact comparison and the failed check
// that aborts, so that libFuzzer keeps the input as a finding. Extended values
// travel as long double, which holds them exactly (x87 or quad).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

inline bool SameExtended(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// The text shown in a failure: long ones only by their start.
inline std::string Shown(std::string_view text) {
    constexpr std::size_t kShown = 120;
    return text.size() > kShown ? std::string(text.substr(0, kShown)) + "..." : std::string(text);
}

[[noreturn]] inline void FuzzFailure(const std::string& what, std::string_view text, long double ours,
                                     long double expected) {
    std::fprintf(stderr, "\nfuzz check failed: %s\n  text     \"%s\"\n  ours     %La\n  expected %La\n", what.c_str(),
                 Shown(text).c_str(), ours, expected);
    std::abort();
}
