// The integer token rules: an optional sign, an optional base prefix, then
// digits of the base up to the base's limit. The whole token must match.

#include "integer_token.hpp"

// The value of a digit byte in bases up to 16, or 16 for any other byte.
static uint32_t digit_value(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 16;
}

bool integer_from_token(const uint8_t* token, int32_t length, int64_t& value)
{
    int32_t p = 0;

    // Step 1: an optional sign.
    bool negative = false;
    if (p < length && (token[p] == '+' || token[p] == '-')) {
        negative = token[p] == '-';
        ++p;
    }

    // Step 2: an optional base prefix right after the sign.
    uint32_t base = 10;
    if (p < length) {
        uint8_t c = token[p];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++p;
        } else if (c == '0' && p + 1 < length && (token[p + 1] == 'x' || token[p + 1] == 'X')) {
            base = 16;
            p += 2;
        } else if (c == '%') {
            base = 2;
            ++p;
        } else if (c == '&') {
            base = 8;
            ++p;
        }
    }

    // Step 3: at least one byte must follow the sign and the prefix.
    if (p == length)
        return false;

    // Step 4: leading zeros are passed over, never the last byte.
    while (p < length - 1 && token[p] == '0')
        ++p;

    // Step 5: digits of the base, left to right, never beyond the limit.
    // Invariant: magnitude <= limit.
    const uint64_t limit = base != 10 ? UINT64_MAX : negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t magnitude = 0;
    for (; p < length; ++p) {
        uint32_t digit = digit_value(token[p]);
        if (digit >= base)
            return false;
        if (magnitude > (limit - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }

    // Step 6: the sign negates modulo 2^64; the result reads as signed.
    value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}
