// Real texts: 8 bytes of the double's bits, 4 of the width and 4 of the
// decimals (little-endian). The converted text must have the shape its
// form prescribes, stand for the value, and come out the same every time;
// for widths up to 200000, WRITE_REAL must pad it to the full width and
// hand it over in 256-byte blocks. For magnitudes from 4 to below 2^64,
// which the writer converts without scaling by a power of ten, the whole
// text is worked out again here from the exact decimal digits of the
// double and must match byte for byte. Elsewhere the scientific form may
// stand for zero or more decimals only where the fixed form, counted from
// the writer's own 17 digits, would be longer than 255 characters.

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

// The value of a text the checks below have found well formed: an optional
// blank or minus, digits, an optional point and digits, an optional E with
// its signed exponent. Summed digit by digit in long double, which is close
// enough for the loose bounds these checks allow.
long double value_of(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == ' ' || text[i] == '-'))
        negative = text[i++] == '-';
    long double digits = 0;
    int scale = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        digits = digits * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && is_digit(text[i]); ++i, --scale)
            digits = digits * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == 'E') {
        bool down = text[++i] == '-';
        int exponent = 0;
        for (++i; i < text.size(); ++i)
            exponent = exponent * 10 + (text[i] - '0');
        scale += down ? -exponent : exponent;
    }
    long double value = digits * powl(10, scale);
    return negative ? -value : value;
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
    long double written = value_of(text);
    long double off = std::fabs(written - static_cast<long double>(value));
    check(off <= powl(10, -d) + std::fabs(value) * 1e-15L, "fixed form text far from the value");
}

// (blank or -)d.d...dE(+ or -)ddd with N significant digits.
void check_scientific(const std::string& text, double value)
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
    long double written = value_of(text);
    long double off = std::fabs(written - static_cast<long double>(value));
    check(
        off <= powl(10, x - static_cast<int>(n) + 1) + std::fabs(value) * 1e-15L, "scientific text far from the value");
}

// The number of digits before the point in the fixed form: the point of the
// writer's 17-digit string, which its scientific form with no width and
// negative decimals, " d.(16 digits)E+xxx", gives as its exponent plus 1.
// That form rounds nothing away. The fixed form's own rounding after its
// decimals leaves the point alone wherever the text could reach 255
// characters: it then keeps 38 digits or more, and the string has 17.
int fixed_whole_digits(double value)
{
    uint8_t bytes[REAL_TEXT_MAX];
    const int32_t length = real_to_text(value, -32768, -1, bytes);
    const std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::max(length, 0)));
    check(text.size() >= 23 && text[19] == 'E', "the 17-digit scientific form is not d.(16 digits)E and the exponent");
    const int exponent = std::stoi(text.substr(21)) * (text[20] == '-' ? -1 : 1);
    return std::max(exponent + 1, 1);
}

// The exact model. A double of magnitude 4 to below 2^64 has an exponent
// field from 1025 to 1086; the writer converts these without a cached power
// of ten, so its text follows from the exact digits of the value alone.
bool exactly_modelled(uint64_t value_bits)
{
    uint64_t exponent_field = (value_bits >> 52) & 0x7FF;
    return exponent_field >= 1025 && exponent_field <= 1086;
}

// 0.digits x 10^point: `point` counts the digits before the decimal point.
struct Decimal {
    std::string digits;
    int point;
};

// Every decimal digit of the magnitude, exactly: the 53-bit significand
// times 2^shift, with shift from -50 to 11. The fraction digits come from
// multiplying the remaining fraction by 10, which stays below 2^54.
Decimal exact_digits(uint64_t value_bits)
{
    const uint64_t significand = (value_bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = static_cast<int>((value_bits >> 52) & 0x7FF) - 1075;
    const int fraction_bits = shift < 0 ? -shift : 0;
    uint64_t whole = shift < 0 ? significand >> fraction_bits : significand << shift;
    uint64_t rest = shift < 0 ? significand & ((uint64_t{1} << fraction_bits) - 1) : 0;
    Decimal x;
    for (; whole != 0; whole /= 10)
        x.digits.insert(x.digits.begin(), static_cast<char>('0' + whole % 10));
    x.point = static_cast<int>(x.digits.size());
    while (rest != 0) {
        rest *= 10;
        x.digits += static_cast<char>('0' + (rest >> fraction_bits));
        rest &= (uint64_t{1} << fraction_bits) - 1;
    }
    return x;
}

// Keeps the first `keep` digits plus one in the last of them: the 9s the
// carry passes turn to 0 and are dropped; when it passes them all, the
// string is "1" one place higher (also when nothing was kept).
void keep_and_round_up(Decimal& x, size_t keep)
{
    x.digits.resize(keep);
    while (!x.digits.empty() && x.digits.back() == '9')
        x.digits.pop_back();
    if (x.digits.empty()) {
        x.digits = "1";
        ++x.point;
    } else {
        ++x.digits.back();
    }
}

// To 17 significant digits, ties to even; a cut keeps its zeros.
void round_to_17(Decimal& x)
{
    if (x.digits.size() <= 17)
        return;
    const char next = x.digits[17];
    const bool beyond = x.digits.find_first_not_of('0', 18) != std::string::npos;
    const bool odd = (x.digits[16] - '0') % 2 == 1;
    if (next > '5' || (next == '5' && (odd || beyond)))
        keep_and_round_up(x, 17);
    else
        x.digits.resize(17);
}

// The second rounding, after q digits: a dropped digit of 5 or more rounds
// up, and so does a dropped 4 followed by at least three digits that are
// all 9 up to the next-to-last, which is 8 or 9 (4.014999999999999 with 2
// decimals gives 4.02).
void round_after(Decimal& x, int q)
{
    if (q < 0) {
        x.digits.clear();
        return;
    }
    const size_t keep = static_cast<size_t>(q);
    if (keep >= x.digits.size())
        return;
    const std::string after = x.digits.substr(keep + 1);
    const bool near_five = x.digits[keep] == '4' && after.size() >= 3 && after[after.size() - 2] >= '8' &&
        after.find_first_not_of('9') >= after.size() - 2;
    if (x.digits[keep] >= '5' || near_five)
        keep_and_round_up(x, keep);
    else
        x.digits.resize(keep);
}

// [-]integer part[.d decimals]: the string's digits in their places around
// the point, zeros where it has none.
std::string fixed_text(Decimal x, bool negative, int d)
{
    round_after(x, x.point + d);
    std::string all = x.point < 0 ? std::string(static_cast<size_t>(-x.point), '0') + x.digits : x.digits;
    const size_t whole = static_cast<size_t>(std::max(x.point, 0));
    all.resize(std::max(all.size(), whole + static_cast<size_t>(d)), '0');
    std::string text = negative ? "-" : "";
    text += whole == 0 ? "0" : all.substr(0, whole);
    if (d > 0)
        text += "." + all.substr(whole, static_cast<size_t>(d));
    return text;
}

// (blank or -)d.d...dE(+ or -)ddd with n significant digits.
std::string scientific_text(Decimal x, bool negative, size_t n)
{
    round_after(x, static_cast<int>(n));
    x.digits.resize(n, '0');
    const int exponent = x.point - 1;
    std::string magnitude = std::to_string(std::abs(exponent));
    magnitude.insert(0, magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0');
    return std::string(negative ? "-" : " ") + x.digits[0] + "." + x.digits.substr(1) + "E" +
        (exponent < 0 ? "-" : "+") + magnitude;
}

// The whole converted text of the input, whose bits exactly_modelled()
// accepts.
std::string modelled_text()
{
    Decimal x = exact_digits(bits);
    round_to_17(x);
    const bool negative = (bits >> 63) != 0;
    const int w = counted_width();
    const size_t n = w < 0 ? 17 : static_cast<size_t>(std::clamp(w - 7, 2, 17));
    const int16_t d16 = static_cast<int16_t>(decimals);
    if (d16 < 0)
        return scientific_text(x, negative, n);
    const std::string text = fixed_text(x, negative, std::min<int>(d16, 216));
    return text.size() <= 255 ? text : scientific_text(x, negative, n);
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
    if (exactly_modelled(bits)) {
        const std::string expected = modelled_text();
        if (text != expected)
            fprintf(stderr, "real_writer_fuzz: wrote \"%s\", the exact digits give \"%s\"\n", text.c_str(),
                expected.c_str());
        check(text == expected, "text differs from the one the exact digits give");
    } else if (!std::isfinite(value)) {
        check_word(text, value);
    } else if (text.find('E') != std::string::npos) {
        check_scientific(text, value);
        if (d16 >= 0) {
            // Only a fixed form longer than 255 gives way. The exponent of
            // this text cannot tell that length: rounding to fewer digits
            // can carry into one more place.
            int d = std::min<int>(d16, 216);
            int fixed_length = (std::signbit(value) ? 1 : 0) + fixed_whole_digits(value) + (d > 0 ? d + 1 : 0);
            check(fixed_length > 255, "scientific form where the fixed form fits");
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
