// The cached powers of ten shared by the real writer and the real reader.
#pragma once

#include <cstdint>

// 10^decimal_exponent is close to significand * 2^binary_exponent; the
// significand is normalised (bit 63 set) and is the nearest such integer.
struct PowerOfTen {
    uint64_t significand;
    int16_t binary_exponent;
    int16_t decimal_exponent;
};

// Entry i stands for 10^(18i - 450): from 10^-450 up to 10^432.
extern const PowerOfTen COARSE_POWERS[50];

// Entry d stands for 10^-d, d from 0 to 17.
extern const PowerOfTen FINE_POWERS[18];
