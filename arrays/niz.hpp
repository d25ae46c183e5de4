// The array type of modalni, runnerup, repeatcheck and evencount, and their
// prompted array reader.
#pragma once

#include <cstdint>

inline constexpr int16_t NIZ_CAPACITY = 50;

// 50 16-bit integers indexed from 1 to 50. The count of elements in use is
// kept beside the array, never in it.
struct NIZ {
    int16_t element[NIZ_CAPACITY];

    int16_t& operator[](int16_t i) { return element[i - 1]; }
    int16_t operator[](int16_t i) const { return element[i - 1]; }
};

// Writes the prompt "n = ", reads the count into n (the rest of its line is
// dropped), then reads elements 1 to n of a. A count above the capacity
// ends the run with failure 201 before any element is read.
[[gnu::noinline]] void UNOS_NIZA(int16_t& n, NIZ& a);
