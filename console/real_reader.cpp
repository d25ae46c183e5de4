// The conversion of a real token's text into a double.
//
// The conversion keeps at most 19 significant decimal digits and works on a
// 64-bit binary value, so its result is fixed by the steps below and is not
// always the double nearest to the text. It uses integer arithmetic only
// (the double is assembled from its bits at the end), allocates nothing and
// keeps no state, so the result never depends on the floating-point unit.
//
// The text is read once from left to right. Positions in results are
// 1-based; a malformed text gives +0.0 with the position of the first byte
// that does not fit, or one past the end when the text ends too early.
//
// The conversion runs in these steps:
// Reading the text:
//   Step 1: the sign.
//   Step 2: the special words Inf and Nan.
//   Step 3: leading zeros.
//   Step 4: the integer digits, at most 19 kept.
//   Step 5: the fraction digits.
//   Step 6: round the kept digits to 19, half to even.
//   Step 7: the written exponent.
// The decimal value S x 10^K:
//   Step 8: the decimal exponent K, limited to -1000 .. 1000.
//   Step 9: zero at the lowest exponent or for no significant digit.
//   Step 10: infinity at the highest exponent.
// The binary value f x 2^e:
//   Step 11: normalise S into the 64-bit working value.
//   Step 12: scale it by 10^K,
//   Step 13: with the power taken from the coarse and fine tables,
//   Step 14: by one 64-bit product.
// The double:
//   Step 15: round the working value to 53 bits, half to even.
//   Step 16: the biased exponent.
//   Step 17: infinity or zero out of range.
//   Step 18: a normal double,
//   Step 19: or a subnormal one, rounded a second time.
//   Step 20: the sign.

#include "real_reader.hpp"

#include <bit>
#include <cstdint>

#include "powers.hpp"

namespace {

constexpr uint64_t SIGN_BIT = 0x8000000000000000ULL;
constexpr uint64_t INFINITY_BITS = 0x7FF0000000000000ULL;
// The processor's default quiet NaN: sign bit and top fraction bit set.
constexpr uint64_t DEFAULT_NAN_BITS = 0xFFF8000000000000ULL;
constexpr uint64_t HIDDEN_BIT = 1ULL << 52;

// The written exponent stops growing once its size reaches this bound.
constexpr int32_t EXPONENT_CAP = 100000;
// The decimal exponent is limited to -DECIMAL_LIMIT .. DECIMAL_LIMIT.
constexpr int32_t DECIMAL_LIMIT = 1000;
// How many significant digits the decimal significand holds.
constexpr int32_t KEPT_DIGITS = 19;

// f * 2^e; normalised when bit 63 of f is set.
struct Binary {
    uint64_t f;
    int16_t e;
};

bool is_digit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

// ASCII letters compared without regard to case; lower_case must be a
// lower-case letter.
bool is_letter(uint8_t byte, uint8_t lower_case)
{
    return static_cast<uint8_t>(byte | 0x20) == lower_case;
}

RealConversion from_bits(uint64_t bits)
{
    return {std::bit_cast<double>(bits), 0};
}

// index is 0-based; the reported position is 1-based.
RealConversion malformed_at(int32_t index)
{
    return {std::bit_cast<double>(uint64_t{0}), index + 1};
}

// The 64-bit product of two normalised values: the exact 128-bit product
// plus 2^63, of which the upper half is kept (rounding half up to 64 bits).
// Both factors are at least 2^63, so the kept half is at least 2^62 and one
// doubling renormalises it; the sum never passes 2^128 - 1.
Binary multiply(Binary x, Binary y)
{
    const unsigned __int128 product =
        static_cast<unsigned __int128>(x.f) * y.f + (static_cast<unsigned __int128>(1) << 63);
    uint64_t f = static_cast<uint64_t>(product >> 64);
    int32_t e = x.e + y.e + 64;
    if ((f >> 63) == 0) {
        f <<= 1;
        e -= 1;
    }
    return {f, static_cast<int16_t>(e)};
}

Binary from_table(const PowerOfTen& power)
{
    return {power.significand, power.binary_exponent};
}

// Drops the lowest `places` bits of value (1 to 63), rounding half to even.
// The rounded value may carry into the next bit.
uint64_t drop_bits_to_even(uint64_t value, int32_t places)
{
    const uint64_t kept = value >> places;
    const uint64_t half = 1ULL << (places - 1);
    const uint64_t dropped = value & ((half << 1) - 1);
    const bool round_up = dropped > half || (dropped == half && (kept & 1) != 0);
    return kept + (round_up ? 1 : 0);
}

}  // namespace

RealConversion text_to_real(const uint8_t* text, int32_t length)
{
    int32_t p = 0;  // 0-based index of the next byte
    uint64_t sign = 0;

    // Step 1: the sign. A leading + or - is passed; a - sets the sign bit of
    // every result but the NaN. Something must follow.
    if (p < length && (text[p] == '+' || text[p] == '-')) {
        sign = text[p] == '-' ? SIGN_BIT : 0;
        ++p;
    }
    if (p == length)
        return malformed_at(p);

    // Step 2: the special words. A text that does not go on with a point, a
    // digit or an exponent mark must end with exactly Inf or Nan, any case.
    const uint8_t first = text[p];
    if (!(first == '.' || is_digit(first) || first == 'E' || first == 'e')) {
        if (length - p == 3) {
            const uint8_t* word = text + p;
            if (is_letter(word[0], 'i') && is_letter(word[1], 'n') && is_letter(word[2], 'f')) {
                return from_bits(sign | INFINITY_BITS);
            }
            if (is_letter(word[0], 'n') && is_letter(word[1], 'a') && is_letter(word[2], 'n')) {
                return from_bits(DEFAULT_NAN_BITS);
            }
        }
        return malformed_at(p);
    }

    // The decimal significand S holds the first 19 significant digits, R is
    // the 20th (0 when there is none) and Z tells whether any later one is
    // not 0. The value of the digits is about S * 10^A, with N digits met.
    uint64_t S = 0;
    int32_t N = 0;
    uint32_t R = 0;
    bool Z = false;
    int16_t A = 0;

    // Step 3: leading zeros carry no value and are passed over, so the first
    // integer digit that is met is significant.
    while (p < length && text[p] == '0')
        ++p;

    // Step 4: the integer digits. Digits past the 19th are not kept; each of
    // them scales the kept ones up by one power of ten.
    while (p < length && is_digit(text[p])) {
        const uint32_t digit = text[p] - '0';
        if (N < KEPT_DIGITS) {
            S = S * 10 + digit;
        } else {
            if (N == KEPT_DIGITS) {
                R = digit;
            } else if (digit != 0) {
                Z = true;
            }
            ++A;
        }
        ++N;
        ++p;
    }

    // Step 5: the fraction. Before the first significant digit, zeros right
    // after the point only scale the value down; each kept fraction digit
    // lowers A by one, so S * 10^A stays the value of the kept digits.
    if (p < length && text[p] == '.') {
        ++p;
        if (N == 0) {
            while (p < length && text[p] == '0') {
                --A;
                ++p;
            }
        }
        while (p < length && is_digit(text[p])) {
            const uint32_t digit = text[p] - '0';
            if (N < KEPT_DIGITS) {
                S = S * 10 + digit;
                --A;
            } else if (N == KEPT_DIGITS) {
                R = digit;
            } else if (digit != 0) {
                Z = true;
            }
            ++N;
            ++p;
        }
    }

    // Step 6: decimal rounding to 19 digits, half to even, by R and Z. S is
    // then at most 10^19, which still fits in 64 bits.
    if (R >= 6 || (R == 5 && (Z || (S & 1) != 0)))
        ++S;

    // Step 7: the written exponent. Only E or e may follow the digits, and
    // something must follow it: an optional sign, then digits only. The size
    // of E stops growing at 100000, so it never overflows.
    int32_t E = 0;
    if (p < length) {
        if (text[p] != 'E' && text[p] != 'e')
            return malformed_at(p);
        ++p;
        if (p == length)
            return malformed_at(p);
        bool negative_exponent = false;
        if (text[p] == '+' || text[p] == '-') {
            negative_exponent = text[p] == '-';
            ++p;
        }
        while (p < length) {
            if (!is_digit(text[p]))
                return malformed_at(p);
            if (E < EXPONENT_CAP)
                E = E * 10 + (text[p] - '0');
            ++p;
        }
        if (negative_exponent)
            E = -E;
    }

    // The text is well-formed from here on. No digit was required, so a
    // text without one (a lone point, E5, .e1) has S = 0 and reads as zero.

    // Step 8: the decimal exponent K = A + E, limited to -1000 .. 1000. A
    // capped E pins K to its limit of the same sign.
    int16_t K = 0;
    const int32_t sum = A + E;
    if (E >= EXPONENT_CAP || sum >= DECIMAL_LIMIT) {
        K = DECIMAL_LIMIT;
    } else if (E <= -EXPONENT_CAP || sum <= -DECIMAL_LIMIT) {
        K = -DECIMAL_LIMIT;
    } else {
        K = static_cast<int16_t>(sum);
    }

    // Step 9: a zero significand or the lowest decimal exponent gives zero
    // (a zero significand wins over the highest exponent).
    if (S == 0 || K == -DECIMAL_LIMIT)
        return from_bits(sign);

    // Step 10: the highest decimal exponent gives an infinity.
    if (K == DECIMAL_LIMIT)
        return from_bits(sign | INFINITY_BITS);

    // Step 11: normalise S into the 64-bit working value f * 2^e, bit 63 set.
    const int32_t shift = std::countl_zero(S);
    Binary value{S << shift, static_cast<int16_t>(-shift)};

    // Step 12: scale by 10^K unless K is 0, which keeps the value exact.
    if (K != 0) {
        // Step 13: the power 10^K from the tables. Coarse entry i is the
        // smallest power 10^(18i - 450) not below 10^K, and fine entry d
        // brings it down by the remaining d = 18i - 450 - K places.
        int32_t i = 0;
        if (K <= -450) {
            i = 0;
        } else if (K > 432) {
            i = 49;
        } else {
            i = (K + 450 + 17) / 18;
        }
        const int32_t d = 18 * i - 450 - K;
        if (d < 0)
            return from_bits(sign | INFINITY_BITS);
        if (d > 17)
            return from_bits(sign);

        Binary power{};
        if (d == 0) {
            power = from_table(COARSE_POWERS[i]);
        } else if (18 * i - 450 == 0) {
            power = from_table(FINE_POWERS[d]);
        } else {
            power = multiply(from_table(COARSE_POWERS[i]), from_table(FINE_POWERS[d]));
        }

        // Step 14: the 64-bit product keeps the working value normalised.
        value = multiply(value, power);
    }

    // Step 15: round the 64-bit working value to 53 bits, half to even. A
    // carry into bit 53 is taken back by one halving, so f stays in
    // 2^52 .. 2^53 - 1 and e stays the exponent of the 64-bit value.
    uint64_t f = drop_bits_to_even(value.f, 11);
    int32_t e = value.e;
    if (f == (1ULL << 53)) {
        f >>= 1;
        e += 1;
    }

    // Step 16: the biased exponent of the double: f * 2^(e + 11) lies in
    // 2^(e + 63) .. 2^(e + 64), so the field is e + 63 + 1023.
    const int32_t B = e + 1086;

    // Step 17: too large for a double, or below half the smallest subnormal
    // even before the second rounding.
    if (B >= 2047)
        return from_bits(sign | INFINITY_BITS);
    if (B < -52)
        return from_bits(sign);

    // Step 18: a normal double; the hidden bit leaves the fraction field.
    if (B >= 1) {
        return from_bits(sign | (static_cast<uint64_t>(B) << 52) | (f - HIDDEN_BIT));
    }

    // Step 19: a subnormal double. The 53-bit f is rounded a second time,
    // half to even, by t = 1 - B places (1 to 53). A fraction that carries
    // to 2^52 is the bit pattern of the smallest normal double, and one that
    // rounds to 0 (possible only when t is 53) is zero.
    const int32_t t = 1 - B;
    const uint64_t fraction = drop_bits_to_even(f, t);

    // Step 20: the sign of the text is the sign bit of every result.
    return from_bits(sign | fraction);
}
