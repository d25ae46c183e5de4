// Real texts: 8 bytes of the double's bits, 4 of the width and 4 of the
// decimals (little-endian). The converted text must have the shape its
// form prescribes, stand for the value, and come out the same every time;
// WRITE_REAL must pad it to the full width and hand it over in 256-byte
// blocks.

#include "console_text.hpp"
#include "fake_platform.hpp"
#include "real_writer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Wider ones only slow the run down; this still takes widths whose low 16
// bits say something else than the full width.
constexpr int32_t PADDED_WIDTH_MAX = 200000;

uint64_t bits;
int32_t width, decimals;

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "real_writer_fuzz: %s (bits %016llx, width %d, decimals %d)\n", what,
            static_cast<unsigned long long>(bits), width, decimals);
        abort();
    }
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The width as the conversion counts it, -1 when none was given.
int counted_width()
{
    int16_t w = static_cast<int16_t>(width);
    if (w == -32767 || w == -32768)
        return -1;
    return std::clamp<int>(w, 0, 255);
}

// Infinities and NaNs: the word, right-aligned in 24 columns when no
// width was given.
void check_word(const std::string& text, double value)
{
    std::string word = std::isnan(value) ? "Nan" : std::signbit(value) ? "-Inf" : "+Inf";
    if (counted_width() < 0)
        word.insert(0, 24 - word.size(), ' ');
    check(text == word, "wrong word");
}

// [-]digits[.decimals], with d decimals exactly and no leading zero.
void check_fixed(const std::string& text, double value, int d)
{
    size_t i = text[0] == '-' ? 1 : 0;
    check((i == 1) == std::signbit(value), "fixed form sign differs from the sign bit");
    size_t start = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    check(i > start, "fixed form without integer digits");
    check(i - start == 1 || text[start] != '0', "fixed form with a leading zero");
    if (d == 0) {
        check(i == text.size(), "point or more after the digits with 0 decimals");
    } else {
        check(i < text.size() && text[i] == '.', "no point before the decimals");
        check(text.size() - i - 1 == static_cast<size_t>(d), "wrong number of decimals");
        for (++i; i < text.size(); ++i)
            check(is_digit(text[i]), "non-digit among the decimals");
    }
    long double written = strtold(text.c_str(), nullptr);
    long double off = std::fabs(written - static_cast<long double>(value));
    check(off <= powl(10, -d) + std::fabs(value) * 1e-15L, "fixed form text far from the value");
}

// (blank or -)d.d...dE(+ or -)ddd with N significant digits. Returns the
// exponent.
int check_scientific(const std::string& text, double value)
{
    int w = counted_width();
    size_t n = w < 0 ? 17 : static_cast<size_t>(std::clamp(w - 7, 2, 17));
    check(text.size() >= n + 6, "scientific form too short");
    check(text[0] == (std::signbit(value) ? '-' : ' '), "scientific form sign column differs from the sign bit");
    check(is_digit(text[1]) && text[2] == '.', "scientific form does not start with a digit and a point");
    check((text[1] != '0') == (value != 0), "scientific form leading digit");
    for (size_t i = 3; i < n + 2; ++i)
        check(is_digit(text[i]), "wrong number of significant digits");
    check(text[n + 2] == 'E' && (text[n + 3] == '+' || text[n + 3] == '-'), "no exponent after the digits");
    std::string exponent = text.substr(n + 4);
    check(exponent.size() >= 3 && (exponent.size() == 3 || exponent[0] != '0'), "exponent not of 3 digits or more");
    for (char c : exponent)
        check(is_digit(c), "non-digit in the exponent");
    int x = std::stoi(exponent) * (text[n + 3] == '-' ? -1 : 1);
    if (value == 0)
        check(x == 0, "zero with an exponent");
    long double written = strtold(text.c_str(), nullptr);
    long double off = std::fabs(written - static_cast<long double>(value));
    check(
        off <= powl(10, x - static_cast<int>(n) + 1) + std::fabs(value) * 1e-15L, "scientific text far from the value");
    return x;
}

std::string convert(double value)
{
    uint8_t text[REAL_TEXT_MAX];
    int32_t length = real_to_text(value, width, decimals, text);
    check(length >= 1 && length <= REAL_TEXT_MAX, "text length out of 1..255");
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 16)
        return 0;
    std::memcpy(&bits, data, 8);
    std::memcpy(&width, data + 8, 4);
    std::memcpy(&decimals, data + 12, 4);
    const double value = std::bit_cast<double>(bits);

    const std::string text = convert(value);
    check(convert(value) == text, "second conversion differs");
    check(text.find_first_not_of("0123456789.-+ E") == std::string::npos || text.ends_with("Inf") ||
            text.ends_with("Nan"),
        "a byte outside the alphabet of reals");

    const int16_t d16 = static_cast<int16_t>(decimals);
    if (!std::isfinite(value)) {
        check_word(text, value);
    } else if (text.find('E') != std::string::npos) {
        int x = check_scientific(text, value);
        if (d16 >= 0) {
            // Only a fixed form longer than 255 gives way.
            int d = std::min<int>(d16, 216);
            int longest = (std::signbit(value) ? 1 : 0) + std::max(x + 2, 1) + (d > 0 ? d + 1 : 0);
            check(longest > 255, "scientific form where the fixed form fits");
        }
    } else {
        check(d16 >= 0, "fixed form for negative decimals");
        check_fixed(text, value, std::min<int>(d16, 216));
    }

    if (width > PADDED_WIDTH_MAX)
        return 0;
    const size_t padded = std::max<size_t>(width > 0 ? static_cast<size_t>(width) : 0, text.size());
    fake::reset();
    WRITE_REAL(value, width, decimals);
    // Full buffers go out only when more bytes need the room: 1 to 256
    // bytes stay for the statement's end.
    check(OUTPUT.end >= 1 && fake::writes.size() * 256 + static_cast<size_t>(OUTPUT.end) == padded,
        "buffer handed over before it had to be");
    END_WRITE(OUTPUT);
    check(pending_failure == 0, "writing recorded a failure");
    std::string all;
    for (size_t i = 0; i < fake::writes.size(); ++i) {
        const std::string& w = fake::writes[i];
        check(i + 1 == fake::writes.size() ? !w.empty() && w.size() <= 256 : w.size() == 256,
            "hand-over not in 256-byte blocks");
        all += w;
    }
    check(all.size() == padded, "padded length is not max(width, length)");
    check(
        all.compare(padded - text.size(), text.size(), text) == 0 && all.find_first_not_of(' ') >= padded - text.size(),
        "output is not blanks then the text");

    // With a failure pending nothing is added.
    fake::reset();
    pending_failure = 101;
    WRITE_REAL(value, width, decimals);
    END_WRITE(OUTPUT);
    check(fake::writes.empty(), "WRITE_REAL wrote with a failure pending");
    pending_failure = 0;
    return 0;
}
