#pragma once
// The 80-bit image of an extended value: sign, 15-bit biased exponent and
// 64-bit significand with its explicit integer bit, as the x87 stores it.
// For tests, diagnostics and the results file; the arithmetic never needs it.

#include <cstdint>
#include <cstring>

struct ExtendedImage {
    std::uint16_t signAndExponent = 0;  // bit 15 the sign, bits 0-14 the biased exponent
    std::uint64_t significand = 0;      // bit 63 the integer bit

    static constexpr std::uint16_t kExponentMask = 0x7FFF;
    static constexpr int kBias = 16383;

    bool Negative() const { return (signAndExponent & 0x8000) != 0; }
    int Exponent() const { return signAndExponent & kExponentMask; }

    friend bool operator==(const ExtendedImage&, const ExtendedImage&) = default;
};

#if defined(__i386__) || defined(__x86_64__)
// The x87 long double is this image in its first ten bytes (little endian).
inline ExtendedImage ImageOf(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    ExtendedImage image;
    std::memcpy(&image.significand, bytes, 8);
    std::memcpy(&image.signAndExponent, bytes + 8, 2);
    return image;
}

inline long double LongDoubleOf(ExtendedImage image) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &image.significand, 8);
    std::memcpy(bytes + 8, &image.signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
#endif
