// The real number writer: the text of a double with a width and a number
// of decimals, and WRITE_REAL's hand-over to the output stream.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "console_text.hpp"
#include "real_writer.hpp"

namespace {

double from_bits(uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

const double PLUS_ZERO = from_bits(0x0000000000000000);
const double MINUS_ZERO = from_bits(0x8000000000000000);
const double PLUS_INFINITY = from_bits(0x7FF0000000000000);
const double MINUS_INFINITY = from_bits(0xFFF0000000000000);
const double QUIET_NAN = from_bits(0x7FF8000000000000);
const double NEGATIVE_NAN = from_bits(0xFFF8000000000001);
const double SMALLEST_SUBNORMAL = from_bits(0x0000000000000001);
const double LARGEST_SUBNORMAL = from_bits(0x000FFFFFFFFFFFFF);
const double SUBNORMAL_BIT_8 = from_bits(0x0000000000000100);
const double ABOVE_1E38 = from_bits(std::bit_cast<uint64_t>(1e38) + 1);

std::string blanks(int32_t count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

std::string zeros(int32_t count)
{
    return std::string(static_cast<size_t>(count), '0');
}

// What the writer puts out: blanks up to the full width, then the text.
std::string written(double value, int32_t width, int32_t decimals)
{
    uint8_t text[REAL_TEXT_MAX];
    int32_t length = real_to_text(value, width, decimals, text);
    EXPECT_GE(length, 1);
    EXPECT_LE(length, REAL_TEXT_MAX);
    int32_t pad = width > length ? width - length : 0;
    return blanks(pad) + std::string(text, text + length);
}

struct Row {
    double value;
    int32_t width;
    int32_t decimals;
    std::string text;
};

std::vector<Row> rows()
{
    return {
        // The second rounding: a dropped 5 rounds up, and the near-five rule.
        {0.125, 1, 2, "0.13"}, {0.375, 1, 2, "0.38"}, {1.005, 1, 2, "1.01"}, {2.675, 1, 2, "2.68"},
        {0.285, 1, 2, "0.29"}, {99.995, 1, 2, "100.00"}, {1.115, 1, 2, "1.12"}, {12.345, 1, 2, "12.35"},
        {1.0045, 1, 2, "1.00"}, {0.0045, 1, 2, "0.00"}, {0.005, 1, 2, "0.01"}, {1.004999999999999, 1, 2, "1.01"},
        {1.00499999999999, 1, 2, "1.00"}, {1.0049999999999, 1, 2, "1.01"}, {0.014999999999999, 1, 2, "0.01"},
        {9.999, 1, 2, "10.00"}, {0.996, 1, 2, "1.00"}, {0.001, 1, 2, "0.00"},
        {0.0009, 1, 2, "0.00"},            // nothing kept: no rounding up
        {0.49999999999999994, 1, 0, "1"},  // near-five rule with no digit kept
        {0.5, 1, 0, "1"}, {-0.5, 1, 0, "-1"},

        // The sign follows the sign bit alone; no point with 0 decimals.
        {-0.001, 1, 2, "-0.00"}, {MINUS_ZERO, 1, 2, "-0.00"}, {PLUS_ZERO, 1, 2, "0.00"}, {2.5, 1, 0, "3"},
        {-2.5, 1, 0, "-3"}, {0.4, 1, 0, "0"}, {MINUS_ZERO, 1, 0, "-0"},

        // 17 significant digits, then zeros; unscaled values up to 2^64.
        {0.1, 1, 20, "0.10000000000000001000"}, {1e22, 1, 2, "10000000000000000000000.00"},
        {18446744073709549568.0, 1, 0, "18446744073709550000"}, {9223372036854775808.0, 1, 0, "9223372036854775800"},
        {18446744073709551616.0, 1, 0, "18446744073709552000"}, {4.0, 1, 2, "4.00"},

        // The first rounding: ties to even, and the window decides the digits.
        {100000000000000.125, 1, 3, "100000000000000.120"}, {100000000000000.375, 1, 3, "100000000000000.380"},
        {0x1.51fb0f6e3714ap-4, 1, 18, "0.082514820361614089"},  // the product rounds half up
        {0x1.5f0cf28446ccap-1, 1, 17, "0.68564565529541110"},   // W ends in a tie: 0 stays

        // In the fixed form the width only pads.
        {1, 5, 2, " 1.00"}, {1, 20, 2, blanks(16) + "1.00"}, {-3, 5, 2, "-3.00"}, {123.456, 5, 2, "123.46"},
        {1, 0, 2, "1.00"}, {1, -4, 2, "1.00"},

        // The scientific form: significant digits from the width.
        {1e300, 1, 2, " 1.0E+300"}, {-1e300, 5, 2, "-1.0E+300"}, {1e300, 12, 2, " 1.0000E+300"},
        {1e300, 30, 2, blanks(7) + "1.0000000000000001E+300"}, {9.96e300, 9, 2, " 1.0E+301"},
        {1.7976931348623157e308, 1, 2, " 1.8E+308"}, {1.7976931348623157e308, -32767, 2, " 1.7976931348623157E+308"},

        // The 255-character limit of the fixed form.
        {9.999999999999999e251, 1, 2, "9999999999999999" + zeros(236) + ".00"}, {1e252, 1, 2, " 1.0E+252"},
        {-9.999999999999999e250, 1, 2, "-99999999999999992" + zeros(234) + ".00"}, {-1e251, 1, 2, "-1.0E+251"},
        {1e38, 1, 216, "99999999999999998" + zeros(21) + "." + zeros(216)}, {ABOVE_1E38, 1, 216, " 1.0E+038"},

        // Decimals: the low 16 bits, at most 216, negative for scientific.
        {5, 1, 216, "5." + zeros(216)}, {5, 1, 217, "5." + zeros(216)}, {5, 1, 300, "5." + zeros(216)},
        {5, 1, 65536 + 2, "5.00"}, {5, 1, 65535, " 5.0E+000"}, {1.5, 1, -1, " 1.5E+000"},
        {PLUS_ZERO, 1, -1, " 0.0E+000"}, {MINUS_ZERO, 1, -1, "-0.0E+000"}, {1e-5, 1, -1, " 1.0E-005"},
        {9.96e-5, 1, -1, " 1.0E-004"},  // the carry moves the exponent
        {9.999, 10, -1, " 1.00E+001"}, {-1e-5, 10, -1, "-1.00E-005"}, {0.125, 9, -1, " 1.3E-001"},
        {1.005, 10, -1, " 1.01E+000"},  // near-five rule in the scientific form
        {14498, 9, -1, " 1.4E+004"},    // only two digits after the 4
        {144989, 9, -1, " 1.5E+005"},   // 4, 9, 8, any digit
        {144979, 9, -1, " 1.4E+005"}, {1e300, 8, 2, " 1.0E+300"},

        // Width: the low 16 bits inside the conversion, the full width pads.
        {1.5, 65536 + 1, -1, blanks(65537 - 9) + " 1.5E+000"}, {1e300, -65536 + 12, 2, " 1.0000E+300"},
        {1e300, -5, 2, " 1.0E+300"}, {1e300, 256, 2, blanks(256 - 24) + " 1.0000000000000001E+300"},
        {1e300, -32767, 2, " 1.0000000000000001E+300"},

        // Subnormals are normalised before scaling.
        {SMALLEST_SUBNORMAL, 1, 2, "0.00"}, {SMALLEST_SUBNORMAL, 1, -1, " 4.9E-324"},
        {SMALLEST_SUBNORMAL, -32767, -1, " 4.9406564584124654E-324"},
        {LARGEST_SUBNORMAL, -32767, -1, " 2.2250738585072009E-308"},
        {SUBNORMAL_BIT_8, -32767, -1, " 1.2648080533535912E-321"},

        // Infinities and NaNs; right-aligned in 24 columns without a width.
        {PLUS_INFINITY, 1, 2, "+Inf"}, {MINUS_INFINITY, 1, 2, "-Inf"}, {QUIET_NAN, 1, 2, "Nan"},
        {NEGATIVE_NAN, 1, 2, "Nan"}, {PLUS_INFINITY, 10, 2, blanks(6) + "+Inf"},
        {PLUS_INFINITY, -32767, 2, blanks(20) + "+Inf"}, {QUIET_NAN, -32768, 2, blanks(21) + "Nan"},
        {MINUS_INFINITY, 32769, -1, blanks(32769 - 4) + "-Inf"},  // low 16 bits -32767
        // Any other width, 0 or negative ones, takes no padding.
        {PLUS_INFINITY, 0, 2, "+Inf"}, {MINUS_INFINITY, -1, 2, "-Inf"}, {QUIET_NAN, -32766, -1, "Nan"},
        {NEGATIVE_NAN, 0, -1, "Nan"}, {PLUS_INFINITY, 65536, 2, blanks(65536 - 4) + "+Inf"},  // low 16 bits 0
    };
}

TEST(RealWriter, WritesEveryRowOfTheTable)
{
    for (const Row& row : rows()) {
        std::string text = written(row.value, row.width, row.decimals);
        EXPECT_EQ(text, row.text) << "value " << std::bit_cast<uint64_t>(row.value) << " (bits), width " << row.width
                                  << ", decimals " << row.decimals;
    }
}

TEST(RealWriter, WriteRealPadsIntoTheOutputAndSkipsWhileAFailureIsPending)
{
    OUTPUT.end = 0;
    pending_failure = 0;
    WRITE_REAL(-2.675, 7, 2);
    EXPECT_EQ(std::string(OUTPUT.buffer, OUTPUT.buffer + OUTPUT.end), "  -2.68");

    // The full width pads: a negative one pads nothing, whatever its low bits.
    OUTPUT.end = 0;
    WRITE_REAL(-2.675, -65536 + 7, 2);
    EXPECT_EQ(std::string(OUTPUT.buffer, OUTPUT.buffer + OUTPUT.end), "-2.68");

    pending_failure = 101;
    WRITE_REAL(1.0, 5, 2);
    EXPECT_EQ(OUTPUT.end, 5);

    pending_failure = 0;
    OUTPUT.end = 0;
}

}  // namespace
