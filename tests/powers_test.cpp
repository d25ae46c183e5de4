// Proves every entry of the power-of-ten tables by exact integer arithmetic.
//
// An entry {S, x, k} claims that S, with bit 63 set, is the integer nearest
// to 10^k / 2^x and that no tie arises: |10^k * 2^-x - S| < 1/2. With
// m = max(0, -k) and a = max(0, x), multiplying both sides by 2 * 10^m * 2^a
// leaves only non-negative powers:
//
//     | 2^(1 + a - x) * 10^(k + m)  -  2^(1 + a) * S * 10^m |  <  2^a * 10^m
//
// which is checked with a small unsigned big integer of 32-bit limbs.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "powers.hpp"

namespace {

// A fixed-size unsigned integer, least significant limb first. 2560 bits is
// ample: the largest number formed is below 2^1600.
class BigUnsigned {
public:
    explicit BigUnsigned(uint64_t value)
    {
        limbs_[0] = static_cast<uint32_t>(value);
        limbs_[1] = static_cast<uint32_t>(value >> 32);
    }

    BigUnsigned& multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        EXPECT_EQ(carry, 0u) << "big integer overflow";
        return *this;
    }

    BigUnsigned& multiply_by_power_of_ten(int count)
    {
        for (int n = 0; n < count; ++n)
            multiply(10);
        return *this;
    }

    BigUnsigned& shift_left(int places)
    {
        const int whole = places / 32;
        const int part = places % 32;
        for (int i = LIMBS - 1 - whole; i < LIMBS; ++i) {
            EXPECT_EQ(limbs_[i], 0u) << "big integer overflow";
        }
        for (int i = LIMBS - 1; i >= 0; --i) {
            const int from = i - whole;
            uint32_t limb = 0;
            if (from >= 0) {
                limb = limbs_[from] << part;
                if (part != 0 && from >= 1)
                    limb |= limbs_[from - 1] >> (32 - part);
            }
            limbs_[i] = limb;
        }
        return *this;
    }

    // -1, 0 or 1 as this is below, equal to or above other.
    int compare(const BigUnsigned& other) const
    {
        for (int i = LIMBS - 1; i >= 0; --i) {
            if (limbs_[i] != other.limbs_[i])
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // this - other, where other is not above this.
    BigUnsigned minus(const BigUnsigned& other) const
    {
        BigUnsigned difference(0);
        uint64_t borrow = 0;
        for (int i = 0; i < LIMBS; ++i) {
            const uint64_t subtrahend = static_cast<uint64_t>(other.limbs_[i]) + borrow;
            const uint64_t minuend = limbs_[i];
            difference.limbs_[i] = static_cast<uint32_t>(minuend - subtrahend);
            borrow = minuend < subtrahend ? 1 : 0;
        }
        return difference;
    }

private:
    static constexpr int LIMBS = 80;
    std::array<uint32_t, LIMBS> limbs_{};
};

// Whether |10^k * 2^-x - significand| < 1/2, in exact integers.
bool is_nearest_without_tie(uint64_t significand, int x, int k)
{
    const int m = k < 0 ? -k : 0;
    const int a = x > 0 ? x : 0;
    BigUnsigned power(1);
    power.multiply_by_power_of_ten(k + m).shift_left(1 + a - x);
    BigUnsigned candidate(significand);
    candidate.multiply_by_power_of_ten(m).shift_left(1 + a);
    BigUnsigned bound(1);
    bound.multiply_by_power_of_ten(m).shift_left(a);
    const BigUnsigned distance = power.compare(candidate) >= 0 ? power.minus(candidate) : candidate.minus(power);
    return distance.compare(bound) < 0;
}

void expect_proven(const PowerOfTen& entry, int k)
{
    EXPECT_EQ(entry.decimal_exponent, k);
    EXPECT_NE(entry.significand >> 63, 0u) << "10^" << k << " is not normalised";
    EXPECT_TRUE(is_nearest_without_tie(entry.significand, entry.binary_exponent, k))
        << "10^" << k << ": 0x" << std::hex << entry.significand << " * 2^" << std::dec << entry.binary_exponent
        << " is not the nearest";
    // The bound is sharp: neither neighbour passes it.
    EXPECT_FALSE(is_nearest_without_tie(entry.significand + 1, entry.binary_exponent, k));
    EXPECT_FALSE(is_nearest_without_tie(entry.significand - 1, entry.binary_exponent, k));
}

TEST(PowersOfTen, CoarseEntriesAreNearestSignificands)
{
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        expect_proven(COARSE_POWERS[i], 18 * i - 450);
    }
}

TEST(PowersOfTen, FineEntriesAreNearestSignificands)
{
    for (int d = 0; d < 18; ++d) {
        SCOPED_TRACE(d);
        expect_proven(FINE_POWERS[d], -d);
    }
}

}  // namespace
