// Real texts: the position and the bits of every conversion, the same
// result for texts that must agree (a case toggle, a sign or a leading 0
// put in front), and, for plain decimals, the nearest double.

#include "real_reader.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t SIGN_BIT = uint64_t{1} << 63;
constexpr uint64_t DEFAULT_NAN = 0xFFF8000000000000;

std::string shown;  // the text under test, for the failure message

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "real_reader_fuzz: %s, text \"%s\"\n", what, shown.c_str());
        abort();
    }
}

struct Result {
    uint64_t bits;
    int32_t position;
};

Result convert(const std::string& text)
{
    RealConversion r = text_to_real(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    return {std::bit_cast<uint64_t>(r.value), r.position};
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A plain decimal the nearest double can be had for: a sign, digits with
// one point and an exponent of a few digits. exact tells whether the
// layer's 19-digit significand holds all the significant digits (trailing
// zeros cut), and scale is the power of ten the layer multiplies that
// significand by (digits past the 19th count as places).
bool plain_decimal(const std::string& t, bool& exact, int& scale)
{
    size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool point = false;
    int digits = 0, significant = 0, places = 0;
    std::string kept;  // the significant digits
    for (; i < n && (is_digit(t[i]) || (t[i] == '.' && !point)); ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        ++digits;
        if (significant == 0 && t[i] == '0') {
            places -= point;
            continue;
        }
        if (point)
            places -= significant < 19;
        else
            places += significant >= 19;
        ++significant;
        kept += t[i];
    }
    if (digits == 0)
        return false;
    int exponent = 0;
    if (i < n) {
        if (t[i] != 'e' && t[i] != 'E')
            return false;
        ++i;
        bool minus = i < n && t[i] == '-';
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t start = i;
        while (i < n && t[i] == '0')
            ++i;
        size_t zeros_end = i;
        for (; i < n && is_digit(t[i]); ++i)
            if (i - zeros_end < 4)
                exponent = exponent * 10 + (t[i] - '0');
        if (i != n || i == start || i - zeros_end > 4)
            return false;
        exponent = minus ? -exponent : exponent;
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    exact = kept.size() <= 19;
    scale = places + exponent;
    return true;
}

// The layer keeps 19 digits and scales by 64-bit powers of ten, so it may
// miss the nearest double by one unit where the text lies within a few
// 64-bit units of the midpoint between two doubles. Anywhere else it must
// agree, and always when it holds every digit and does not scale at all
// (ties then go to even).
void check_nearest(const std::string& text, bool exact, int scale, uint64_t bits)
{
    double nearest = strtod(text.c_str(), nullptr);
    double a = std::fabs(nearest);
    double b = std::fabs(std::bit_cast<double>(bits));
    // Near and beyond the ends of the range the layer rounds twice or
    // overflows on its own terms.
    if ((a != 0 && (a < 1e-300 || a > 1e300)) || (b != 0 && (b < 1e-300 || b > 1e300)))
        return;
    uint64_t expected = std::bit_cast<uint64_t>(nearest);
    if (bits == expected)
        return;
    check(!exact || scale != 0, "unscaled significand not rounded to the nearest double");
    uint64_t gap = bits > expected ? bits - expected : expected - bits;
    check(a != 0 && gap == 1, "not the nearest double");
    long double written = strtold(text.c_str(), nullptr);
    long double middle =
        (static_cast<long double>(nearest) + static_cast<long double>(std::bit_cast<double>(bits))) / 2;
    check(std::fabs(written - middle) <= std::fabs(middle) * 0x1p-58L, "one unit off, far from a midpoint");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size && text.size() < 255; ++i)
        if (data[i] >= 33)
            text += static_cast<char>(data[i]);
    shown = text;

    Result r = convert(text);
    int32_t length = static_cast<int32_t>(text.size());
    check(r.position >= 0 && r.position <= length + 1, "position out of range");
    if (r.position != 0) {
        check(r.bits == 0, "malformed text does not give +0.0");
    } else {
        double value = std::bit_cast<double>(r.bits);
        if (std::isnan(value))
            check(r.bits == DEFAULT_NAN, "NaN is not the default NaN");
        else
            check(((r.bits & SIGN_BIT) != 0) == (!text.empty() && text[0] == '-'),
                "sign bit differs from the typed sign");
    }

    Result again = convert(text);
    check(again.bits == r.bits && again.position == r.position, "second conversion differs");

    // Letters count without regard to case.
    std::string toggled = text;
    for (char& c : toggled)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c ^= 0x20;
    Result t = convert(toggled);
    check(t.bits == r.bits && t.position == r.position, "case of the letters changes the result");

    // A sign in front: the same value, or its negation (but the one NaN);
    // a malformed text stays malformed one place later.
    if (length < 255 && (text.empty() || (text[0] != '+' && text[0] != '-'))) {
        Result plus = convert("+" + text);
        Result minus = convert("-" + text);
        if (r.position != 0) {
            check(plus.position == r.position + 1 && plus.bits == 0, "+ in front of a malformed text");
            check(minus.position == r.position + 1 && minus.bits == 0, "- in front of a malformed text");
        } else {
            check(plus.position == 0 && plus.bits == r.bits, "+ in front changes the value");
            uint64_t negated = r.bits == DEFAULT_NAN ? r.bits : r.bits ^ SIGN_BIT;
            check(minus.position == 0 && minus.bits == negated, "- in front does not negate");
        }
    }

    // Leading zeros are passed over.
    if (length < 255 && !text.empty() && (is_digit(text[0]) || text[0] == '.')) {
        Result zero = convert("0" + text);
        check(zero.bits == r.bits && zero.position == (r.position == 0 ? 0 : r.position + 1),
            "a leading 0 changes the result");
    }

    bool exact = false;
    int scale = 0;
    if (plain_decimal(text, exact, scale)) {
        check(r.position == 0, "plain decimal is malformed");
        check_nearest(text, exact, scale, r.bits);
    }
    return 0;
}
