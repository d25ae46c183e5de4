// Integer tokens against a plain reference of the token rules: the same
// answer on whether a token is well-formed, and the same value.

#include "integer_token.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// No token holds a byte below 33; those bytes stand for the ones that make
// tokens interesting, so more inputs reach the digits and the limits.
const char STAND_INS[] = "0123456789aAfFgxX$%&+-0178eE.0x0Z";
static_assert(sizeof STAND_INS - 1 == 33);

struct Expected {
    bool well_formed;
    uint64_t value;
};

unsigned digit_value(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Checks every byte first, then accumulates in 128 bits, saturating once
// past the limit, and compares with the limit at the end.
Expected reference(const uint8_t* t, size_t n)
{
    size_t i = 0;
    bool minus = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        minus = t[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < n) {
        if (t[i] == '$' || t[i] == 'x' || t[i] == 'X') {
            base = 16;
            i += 1;
        } else if (t[i] == '%') {
            base = 2;
            i += 1;
        } else if (t[i] == '&') {
            base = 8;
            i += 1;
        } else if (t[i] == '0' && i + 1 < n && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
    }
    if (i == n)
        return {false, 0};
    for (size_t j = i; j < n; ++j)
        if (digit_value(t[j]) >= base)
            return {false, 0};

    const unsigned __int128 two63 = static_cast<unsigned __int128>(1) << 63;
    unsigned __int128 limit = base == 10 ? (minus ? two63 : two63 - 1) : (static_cast<unsigned __int128>(1) << 64) - 1;
    unsigned __int128 v = 0;
    for (size_t j = i; j < n; ++j)
        if (v <= limit)
            v = v * base + digit_value(t[j]);
    if (v > limit)
        return {false, 0};
    uint64_t u = static_cast<uint64_t>(v);
    return {true, minus ? 0 - u : u};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t token[255];
    size_t n = size < sizeof token ? size : sizeof token;
    for (size_t i = 0; i < n; ++i)
        token[i] = data[i] < 33 ? static_cast<uint8_t>(STAND_INS[data[i]]) : data[i];

    int64_t value = 0;
    bool well_formed = integer_from_token(token, static_cast<int32_t>(n), value);
    Expected expected = reference(token, n);
    if (well_formed != expected.well_formed || (well_formed && static_cast<uint64_t>(value) != expected.value)) {
        fprintf(stderr, "integer_token_fuzz: \"%.*s\" gives %s %lld, expected %s %llu\n", static_cast<int>(n),
            reinterpret_cast<const char*>(token), well_formed ? "well-formed" : "malformed",
            static_cast<long long>(value), expected.well_formed ? "well-formed" : "malformed",
            static_cast<unsigned long long>(expected.value));
        abort();
    }
    return 0;
}
