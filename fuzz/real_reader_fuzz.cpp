// Real texts: the position and the bits of every conversion, the same
// result for texts that must agree (a case toggle, a + or a leading 0 put
// in front; a - in front negates), and, for plain decimals from about
// 1e-300 to 1e300, the nearest double, or one unit off where the text lies
// close to a midpoint between two doubles.

#include "real_reader.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t SIGN_BIT = uint64_t{1} << 63;
constexpr uint64_t DEFAULT_NAN = 0xFFF8000000000000;
constexpr uint64_t HIDDEN_BIT = uint64_t{1} << 52;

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

// A plain decimal whose exact value can be checked: a sign, digits with one
// point and an exponent of a few digits. Its value is digits * 10^power
// (digits without leading or trailing zeros, empty for zero). exact tells
// whether the layer's 19-digit significand holds all the significant
// digits, and scale is the power of ten the layer multiplies that
// significand by (digits past the 19th count as places).
bool plain_decimal(const std::string& t, std::string& digits, int& power, bool& exact, int& scale)
{
    size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool point = false;
    int count = 0, significant = 0, places = 0, fraction = 0;
    digits.clear();
    for (; i < n && (is_digit(t[i]) || (t[i] == '.' && !point)); ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        ++count;
        fraction += point;
        if (significant == 0 && t[i] == '0') {
            places -= point;
            continue;
        }
        if (point)
            places -= significant < 19;
        else
            places += significant >= 19;
        ++significant;
        digits += t[i];
    }
    if (count == 0)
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
    // The significant digits end at the text's last digit, which has the
    // place 10^-fraction.
    power = exponent - fraction;
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    exact = digits.size() <= 19;
    scale = places + exponent;
    return true;
}

// Unsigned integers of any size, 32 bits a limb, the lowest first: just
// enough to compare a decimal text with a binary midpoint exactly.
using Big = std::vector<uint32_t>;

void multiply_add(Big& x, uint32_t factor, uint32_t addend)
{
    uint64_t carry = addend;
    for (uint32_t& limb : x) {
        carry += static_cast<uint64_t>(limb) * factor;
        limb = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0)
        x.push_back(static_cast<uint32_t>(carry));
}

void times_ten_to(Big& x, int count)
{
    for (; count >= 9; count -= 9)
        multiply_add(x, 1000000000, 0);
    for (; count > 0; --count)
        multiply_add(x, 10, 0);
}

void times_two_to(Big& x, int count)
{
    for (; count >= 31; count -= 31)
        multiply_add(x, uint32_t{1} << 31, 0);
    if (count > 0)
        multiply_add(x, uint32_t{1} << count, 0);
}

int compare(const Big& x, const Big& y)
{
    size_t nx = x.size(), ny = y.size();
    while (nx > 0 && x[nx - 1] == 0)
        --nx;
    while (ny > 0 && y[ny - 1] == 0)
        --ny;
    if (nx != ny)
        return nx < ny ? -1 : 1;
    for (size_t k = nx; k-- > 0;)
        if (x[k] != y[k])
            return x[k] < y[k] ? -1 : 1;
    return 0;
}

// x - y for x >= y.
Big subtract(const Big& x, const Big& y)
{
    Big d = x;
    int64_t borrow = 0;
    for (size_t k = 0; k < d.size(); ++k) {
        int64_t v = static_cast<int64_t>(d[k]) - borrow - (k < y.size() ? y[k] : 0);
        borrow = v < 0;
        d[k] = static_cast<uint32_t>(v + (borrow << 32));
    }
    return d;
}

// The text's value digits * 10^power against a midpoint k * 2^p, both
// scaled to integers: the comparison, and whether they lie within 2^-58
// of the midpoint of each other.
int against_midpoint(const std::string& digits, int power, uint64_t k, int p, bool& close)
{
    Big text, middle;
    for (char c : digits)
        multiply_add(text, 10, static_cast<uint32_t>(c - '0'));
    middle = {static_cast<uint32_t>(k), static_cast<uint32_t>(k >> 32)};
    times_ten_to(power >= 0 ? text : middle, power >= 0 ? power : -power);
    times_two_to(p >= 0 ? middle : text, p >= 0 ? p : -p);
    int order = compare(text, middle);
    Big gap = order >= 0 ? subtract(text, middle) : subtract(middle, text);
    times_two_to(gap, 58);
    close = compare(gap, middle) <= 0;
    return order;
}

// The layer keeps 19 digits and scales by 64-bit powers of ten, so it may
// miss the nearest double by one unit where the text lies within a few
// 64-bit units of the midpoint between two doubles. Anywhere else it must
// be the nearest double, and always when it holds every digit and does not
// scale at all (ties then go to even). Near and beyond the ends of the
// range the layer rounds twice or overflows on its own terms, so only
// normal values from about 1e-300 to 1e300 are checked.
void check_nearest(const std::string& digits, int power, bool exact, int scale, uint64_t bits)
{
    const int magnitude = static_cast<int>(digits.size()) - 1 + power;  // 10^magnitude <= value
    if (digits.empty()) {
        check((bits & ~SIGN_BIT) == 0, "zero text does not give zero");
        return;
    }
    if (magnitude < -299 || magnitude > 299)
        return;
    const uint64_t field = (bits >> 52) & 0x7FF;
    check(field != 0 && field != 0x7FF, "a value well inside the range is not a normal double");
    // The result is m * 2^q; its midpoints with the doubles next to it are
    // (2m - 1) * 2^(q - 1) below (a quarter unit deeper at a power of two)
    // and (2m + 1) * 2^(q - 1) above.
    const uint64_t m = (bits & (HIDDEN_BIT - 1)) | HIDDEN_BIT;
    const int q = static_cast<int>(field) - 1075;
    bool close_below = false, close_above = false;
    const int below = m == HIDDEN_BIT ? against_midpoint(digits, power, 4 * m - 1, q - 2, close_below)
                                      : against_midpoint(digits, power, 2 * m - 1, q - 1, close_below);
    const int above = against_midpoint(digits, power, 2 * m + 1, q - 1, close_above);
    if (below > 0 && above < 0)
        return;  // the nearest double
    if ((below == 0 || above == 0) && (m & 1) == 0)
        return;  // a tie, to even
    check(!exact || scale != 0, "unscaled significand not rounded to the nearest double");
    check(below <= 0 ? close_below : close_above, "one unit off, far from a midpoint");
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

    std::string digits;
    int power = 0, scale = 0;
    bool exact = false;
    if (plain_decimal(text, digits, power, exact, scale)) {
        check(r.position == 0, "plain decimal is malformed");
        check_nearest(digits, power, exact, scale, r.bits);
    }
    return 0;
}
