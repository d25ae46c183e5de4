// The real number writer: turns a double into the decimal text that
// WRITE_REAL hands to the writer, which right-aligns it in the width.
//
// The conversion runs in these steps:
//   Step 1: classify the value by its bit fields.
//   Step 2: normalise the magnitude into an extended value f x 2^e.
//   Step 3: pick the cached power of ten that brings it into a 64-bit window.
//   Step 4: scale it by that power into the window W.
//   Step 5: read off the exact digits of W's integer part.
//   Step 6: read off the digits of W's fraction.
//   Step 7: round them to 17 significant digits, ties to even.
// The fixed form, for zero or more decimals:
//   Step 8: round again after the last decimal.
//   Step 9: lay out the text, or give it up when longer than 255 characters.
// The scientific form, for negative decimals or when the fixed form gives up:
//   Step 10: take the number of significant digits from the width.
//   Step 11: round again to that many digits.
//   Step 12: take the exponent from where the point stands.
//   Step 13: lay out the text.
// Infinities and NaNs:
//   Step 14: write them as words.
//
// All arithmetic is integer arithmetic, except the one double product in
// step 3 that picks the cached power. Nothing is kept between calls.

#include "real_writer.hpp"

#include <bit>
#include <cstdint>

#include "console_text.hpp"
#include "powers.hpp"
#include "stream.hpp"

namespace {

// More decimals are written as this many: 5 with 300 decimals gives 5, a
// point and 216 zeros, and 1e38 with 216 decimals still fits in 255
// characters.
constexpr int32_t MAX_DECIMALS = 216;
constexpr int32_t SIGNIFICANT_DIGITS = 17;
constexpr int32_t NO_WIDTH = -1;            // the counted width when none was given
constexpr int32_t SCIENTIFIC_AT_ONCE = -1;  // the counted decimals when negative
constexpr int32_t WORD_COLUMNS = 24;        // infinities and NaNs without a width

// A digit string d1 d2 ... dn standing for 0.d1 d2 ... dn x 10^point:
// `point` counts the digits before the decimal point. An empty string
// stands for zero.
struct DigitString {
    uint8_t digit[20];
    int32_t count;
    int32_t point;
};

// An extended value: significand x 2^exponent.
struct Extended {
    uint64_t significand;
    int32_t exponent;
};

// The scaled window W = whole + fraction / 2^bits, standing for the
// magnitude times 10^power.
struct Window {
    uint64_t whole;
    uint64_t fraction;
    int32_t bits;
    int32_t power;
};

// The text being laid out; it never grows beyond REAL_TEXT_MAX bytes.
struct Text {
    uint8_t* bytes;
    int32_t length;

    void put(uint8_t byte) { bytes[length++] = byte; }
    void put_digit(int32_t digit) { put(static_cast<uint8_t>('0' + digit)); }
};

const uint32_t TEN_POWERS[10] = {
    1,
    10,
    100,
    1000,
    10000,
    100000,
    1000000,
    10000000,
    100000000,
    1000000000,
};

// The width as the conversion counts it: 0 to 255, or NO_WIDTH. Only the
// low 16 bits take part.
int32_t counted_width(int32_t width)
{
    int16_t w = static_cast<int16_t>(width);
    if (w == -32767 || w == -32768)
        return NO_WIDTH;
    if (w < 0)
        return 0;
    return w > 255 ? 255 : w;
}

// The decimals as the conversion counts them: 0 to 216, or
// SCIENTIFIC_AT_ONCE. Only the low 16 bits take part.
int32_t counted_decimals(int32_t decimals)
{
    int16_t d = static_cast<int16_t>(decimals);
    if (d < 0)
        return SCIENTIFIC_AT_ONCE;
    return d > MAX_DECIMALS ? MAX_DECIMALS : d;
}

// Step 2: normalise the magnitude of a finite non-zero value.
// Invariant: the magnitude is exactly significand x 2^exponent, and bit 63
// of the significand is set.
Extended normalise(uint64_t fraction_field, int32_t exponent_field)
{
    if (exponent_field != 0)
        return {(fraction_field | (uint64_t{1} << 52)) << 11, exponent_field - 1086};
    int32_t shift = std::countl_zero(fraction_field);  // 63 - highest set bit
    return {fraction_field << shift, -1074 - shift};
}

// Step 3: the cached power for a binary exponent outside -61 to 0.
// k = ceiling(-61 - e times log10 2), taken as one double product; the
// entry is the first one whose power 18i - 450 is at least k.
int32_t cached_power_index(int32_t exponent)
{
    double product = static_cast<double>(static_cast<int16_t>(-61 - exponent)) * 0.3010299956639812;
    int32_t k = static_cast<int32_t>(product);  // truncated toward zero
    if (static_cast<double>(k) < product)
        ++k;
    int32_t above = k + 450;
    if (above <= 0)
        return 0;
    int32_t index = (above + 17) / 18;
    return index > 49 ? 49 : index;
}

// Step 4: scale into the window.
// Invariant: whole lies from 4 to 2^64 - 1 and bits from 0 to 61, so W has
// an integer part of 1 to 20 digits and a short binary fraction. W equals
// the magnitude times 10^power, exactly when power is 0.
Window scale(Extended value)
{
    uint64_t significand = value.significand;
    int32_t exponent = value.exponent;
    int32_t power = 0;
    if (exponent < -61 || exponent > 0) {
        const PowerOfTen& cached = COARSE_POWERS[cached_power_index(exponent)];
        // The upper half of the 128-bit product, rounded half up; the
        // result is not normalised again.
        unsigned __int128 product = static_cast<unsigned __int128>(significand) * cached.significand;
        product += static_cast<unsigned __int128>(1) << 63;
        significand = static_cast<uint64_t>(product >> 64);
        exponent += cached.binary_exponent + 64;
        power = cached.decimal_exponent;
    }
    int32_t bits = -exponent;
    return {significand >> bits, significand & ((uint64_t{1} << bits) - 1), bits, power};
}

// The number of digits of a group from 1 to 999999999, from its bit length.
int32_t digit_count(uint32_t group)
{
    int32_t guess = (std::bit_width(group) * 1233) >> 12;
    return guess + (group >= TEN_POWERS[guess] ? 1 : 0);
}

// Appends a group as exactly `width` digits, leading zeros included.
void put_group(DigitString& digits, uint32_t group, int32_t width)
{
    for (int32_t i = width - 1; i >= 0; --i) {
        digits.digit[digits.count + i] = static_cast<uint8_t>(group % 10);
        group /= 10;
    }
    digits.count += width;
}

// Step 5: the digits of W's integer part, in three groups of up to nine.
// Invariant: the first digit is not 0 and trailing zeros are kept.
void put_whole(DigitString& digits, uint64_t whole)
{
    uint32_t low = static_cast<uint32_t>(whole % 1000000000);
    uint64_t rest = whole / 1000000000;
    uint32_t middle = static_cast<uint32_t>(rest % 1000000000);
    uint32_t top = static_cast<uint32_t>(rest / 1000000000);
    if (top != 0) {
        put_group(digits, top, digit_count(top));
        put_group(digits, middle, 9);
        put_group(digits, low, 9);
    } else if (middle != 0) {
        put_group(digits, middle, digit_count(middle));
        put_group(digits, low, 9);
    } else {
        put_group(digits, low, digit_count(low));
    }
}

// Step 6: the digits of W's fraction, one at a time: times 5 and the
// binary point one place to the left is times 10. They stop at 18 digits
// or at a zero fraction. A fraction left over shows as a 19th digit 1.
// Invariant: rounding the string to 17 digits with ties to even gives what
// rounding the whole exact expansion would.
void put_fraction(DigitString& digits, uint64_t fraction, int32_t bits)
{
    while (digits.count < 18 && fraction != 0) {
        fraction *= 5;  // below 5 x 2^61: no overflow
        --bits;
        digits.digit[digits.count++] = static_cast<uint8_t>(fraction >> bits);
        fraction &= (uint64_t{1} << bits) - 1;
    }
    if (fraction != 0) {
        digits.digit[18] = 1;
        digits.count = 19;
    }
}

// Adds one to the string cut to `keep` digits: the carry runs left through
// 9s and the string ends at the digit that took it. When no digit takes
// it, the string becomes the single digit 1 one place higher.
void round_up(DigitString& digits, int32_t keep)
{
    int32_t i = keep - 1;
    while (i >= 0 && digits.digit[i] == 9)
        --i;
    if (i < 0) {
        digits.digit[0] = 1;
        digits.count = 1;
        digits.point += 1;
        return;
    }
    digits.digit[i] += 1;
    digits.count = i + 1;
}

// Step 7: the first rounding, to 17 significant digits with ties to even.
// Invariant: at most 17 digits remain, the first not 0.
void round_to_significant(DigitString& digits)
{
    if (digits.count <= SIGNIFICANT_DIGITS)
        return;
    int32_t dropped = digits.digit[SIGNIFICANT_DIGITS];
    bool more = false;
    for (int32_t i = SIGNIFICANT_DIGITS + 1; i < digits.count; ++i)
        more = more || digits.digit[i] != 0;
    bool odd = (digits.digit[SIGNIFICANT_DIGITS - 1] & 1) != 0;
    if (dropped > 5 || (dropped == 5 && (odd || more)))
        round_up(digits, SIGNIFICANT_DIGITS);
    else
        digits.count = SIGNIFICANT_DIGITS;
}

// Steps 2 to 7 for a finite non-zero value.
DigitString significant_digits(uint64_t fraction_field, int32_t exponent_field)
{
    Window window = scale(normalise(fraction_field, exponent_field));
    DigitString digits{};
    put_whole(digits, window.whole);
    digits.point = digits.count - window.power;
    put_fraction(digits, window.fraction, window.bits);
    round_to_significant(digits);
    return digits;
}

// The near-five rule: a dropped 4 counts as above 5 when at least three
// digits follow it, the next-to-last digit is 8 or 9, and every digit
// between the 4 and that one is 9. So a value typed with a 5 just after
// the last decimal rounds up as typed, even where its double lies just
// below: 1.005 (the string 10049999999999999) with 2 decimals gives 1.01
// and 2.675 gives 2.68, while 1.0045 (10044999999999999) gives 1.00.
bool near_five(const DigitString& digits, int32_t keep)
{
    int32_t last = digits.count - 1;
    if (digits.digit[keep] != 4 || last - keep < 3 || digits.digit[last - 1] < 8)
        return false;
    for (int32_t i = keep + 1; i < last - 1; ++i) {
        if (digits.digit[i] != 9)
            return false;
    }
    return true;
}

// Steps 8 and 11: the second rounding, cutting the string after `keep`
// digits. A dropped 5 always rounds up: this works on the magnitude.
// Invariant: at most max(keep, 1) digits remain; none when keep < 0.
void round_after(DigitString& digits, int32_t keep)
{
    if (keep < 0) {
        digits.count = 0;
        return;
    }
    if (keep >= digits.count)
        return;
    if (digits.digit[keep] >= 5 || near_five(digits, keep))
        round_up(digits, keep);
    else
        digits.count = keep;
}

// Digit i of the string counted from 0; 0 outside it.
int32_t digit_at(const DigitString& digits, int32_t i)
{
    return i >= 0 && i < digits.count ? digits.digit[i] : 0;
}

// The fixed form with `decimals` decimals. Returns the length, or 0 when
// the text would be longer than 255 characters.
// Invariant: the rounded string fits in the integer part and the decimals.
int32_t write_fixed(DigitString digits, bool negative, int32_t decimals, uint8_t* bytes)
{
    // Step 8: round after the digits that stand before the point and in
    // the decimals.
    round_after(digits, digits.point + decimals);

    // Step 9: lay out sign, integer part, point and decimals, or give up
    // when the text would be longer than 255 characters.
    int32_t whole_digits = digits.point > 1 ? digits.point : 1;
    int32_t length = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? decimals + 1 : 0);
    if (length > REAL_TEXT_MAX)
        return 0;
    Text text{bytes, 0};
    if (negative)
        text.put('-');
    if (digits.point <= 0) {
        text.put('0');
    } else {
        for (int32_t i = 0; i < digits.point; ++i)
            text.put_digit(digit_at(digits, i));
    }
    if (decimals > 0) {
        text.put('.');
        for (int32_t i = 0; i < decimals; ++i)
            text.put_digit(digit_at(digits, digits.point + i));
    }
    return text.length;
}

// Step 10: the number of significant digits of the scientific form: 17
// with no width, else 2 up to width 9 and one more per column after that
// up to 17 at width 24: with a three-digit exponent the text is then as
// wide as any width from 9 to 24 (1e300 in width 12 is " 1.0000E+300").
int32_t scientific_digits(int32_t width)
{
    if (width == NO_WIDTH)
        return SIGNIFICANT_DIGITS;
    int32_t n = width - 7;
    if (n < 2)
        return 2;
    return n > SIGNIFICANT_DIGITS ? SIGNIFICANT_DIGITS : n;
}

// The scientific form: sign column, d.ddd, E and the exponent with at
// least three digits.
// Invariant: the text holds exactly the chosen number of significant digits.
int32_t write_scientific(DigitString digits, bool negative, int32_t width, uint8_t* bytes)
{
    // Step 11: round to the number of digits the width allows.
    int32_t significant = scientific_digits(width);
    round_after(digits, significant);

    // Step 12: the exponent from the point position the roundings left.
    int32_t exponent = digits.point - 1;

    // Step 13: lay out the text.
    Text text{bytes, 0};
    text.put(negative ? '-' : ' ');
    text.put_digit(digit_at(digits, 0));
    text.put('.');
    for (int32_t i = 1; i < significant; ++i)
        text.put_digit(digit_at(digits, i));
    text.put('E');
    text.put(exponent < 0 ? '-' : '+');
    int32_t magnitude = exponent < 0 ? -exponent : exponent;
    uint8_t reversed[5];
    int32_t count = 0;
    do {
        reversed[count++] = static_cast<uint8_t>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int32_t i = count; i < 3; ++i)
        text.put('0');
    while (count > 0)
        text.put_digit(reversed[--count]);
    return text.length;
}

// Step 14: "+Inf", "-Inf" or "Nan". With no width they are right-aligned
// in 24 columns, as wide as a scientific form with no width, so that they
// line up with it: +Inf is 20 blanks and +Inf, 1e300 is
// " 1.0000000000000001E+300".
int32_t write_word(bool infinity, bool negative, int32_t width, uint8_t* bytes)
{
    const char* word = infinity ? (negative ? "-Inf" : "+Inf") : "Nan";
    int32_t size = infinity ? 4 : 3;
    Text text{bytes, 0};
    if (width == NO_WIDTH) {
        for (int32_t i = size; i < WORD_COLUMNS; ++i)
            text.put(' ');
    }
    for (int32_t i = 0; i < size; ++i)
        text.put(static_cast<uint8_t>(word[i]));
    return text.length;
}

}  // namespace

int32_t real_to_text(double value, int32_t width, int32_t decimals, uint8_t text[REAL_TEXT_MAX])
{
    // Step 1: classify by the sign bit, the exponent field and the fraction
    // field. The sign of the text follows the sign bit alone.
    uint64_t bits = std::bit_cast<uint64_t>(value);
    bool negative = (bits >> 63) != 0;
    int32_t exponent_field = static_cast<int32_t>((bits >> 52) & 0x7FF);
    uint64_t fraction_field = bits & ((uint64_t{1} << 52) - 1);
    int32_t counted = counted_width(width);
    int32_t places = counted_decimals(decimals);

    if (exponent_field == 0x7FF)
        return write_word(fraction_field == 0, negative, counted, text);

    // Zero is the empty string with the point after one digit.
    DigitString digits{};
    digits.point = 1;
    if (exponent_field != 0 || fraction_field != 0)
        digits = significant_digits(fraction_field, exponent_field);

    if (places != SCIENTIFIC_AT_ONCE) {
        int32_t length = write_fixed(digits, negative, places, text);
        if (length != 0)
            return length;
    }
    // The fixed form did not fit or was not asked for: the scientific form
    // starts again from the 17-digit string.
    return write_scientific(digits, negative, counted, text);
}

void WRITE_REAL(double value, int32_t width, int32_t decimals)
{
    if (pending_failure != 0)
        return;
    uint8_t text[REAL_TEXT_MAX];
    int32_t length = real_to_text(value, width, decimals, text);
    stream_put_text(OUTPUT, width, text, length);
}
