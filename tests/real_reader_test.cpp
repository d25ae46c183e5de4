// Tests of the real text conversion. Every expectation is an exact bit
// pattern. Where the result is the double nearest to the text, that double
// was found with exact rational arithmetic, and the text lies far enough from
// a midpoint between doubles (at least 1/100 of a unit in the last place)
// that the conversion's 64-bit working value cannot decide otherwise. The
// results that are not the nearest double are derived case by case in the
// comments.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "real_reader.hpp"

namespace {

constexpr uint64_t POSITIVE_ZERO = 0x0000000000000000ULL;
constexpr uint64_t NEGATIVE_ZERO = 0x8000000000000000ULL;
constexpr uint64_t POSITIVE_INFINITY = 0x7FF0000000000000ULL;
constexpr uint64_t NEGATIVE_INFINITY = 0xFFF0000000000000ULL;
constexpr uint64_t DEFAULT_NAN = 0xFFF8000000000000ULL;
constexpr uint64_t ONE = 0x3FF0000000000000ULL;
constexpr uint64_t SMALLEST_SUBNORMAL = 0x0000000000000001ULL;
constexpr uint64_t LARGEST_SUBNORMAL = 0x000FFFFFFFFFFFFFULL;
constexpr uint64_t SMALLEST_NORMAL = 0x0010000000000000ULL;
constexpr uint64_t LARGEST_FINITE = 0x7FEFFFFFFFFFFFFFULL;
constexpr uint64_t TWO_TO_53 = 0x4340000000000000ULL;  // 9007199254740992

RealConversion convert(std::string_view text)
{
    return text_to_real(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

struct Case {
    std::string text;
    uint64_t bits;
};

void expect_values(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        const RealConversion result = convert(c.text);
        EXPECT_EQ(result.position, 0) << "text: " << c.text;
        EXPECT_EQ(std::bit_cast<uint64_t>(result.value), c.bits)
            << std::hex << "text: " << c.text << "  got 0x" << std::bit_cast<uint64_t>(result.value) << " want 0x"
            << c.bits;
    }
}

std::string repeat(char byte, int count)
{
    return std::string(static_cast<size_t>(count), byte);
}

TEST(RealReader, WellFormedShapes)
{
    expect_values({
        {"1", ONE},
        {"1.5", 0x3FF8000000000000ULL},
        {"0.1", 0x3FB999999999999AULL},
        {"00.5", 0x3FE0000000000000ULL},
        {"5.", 0x4014000000000000ULL},
        {".5", 0x3FE0000000000000ULL},
        {"+.5", 0x3FE0000000000000ULL},
        {"-.5", 0xBFE0000000000000ULL},
        // Nothing before the exponent is required: these are zeros.
        {".", POSITIVE_ZERO},
        {"E5", POSITIVE_ZERO},
        {"e5", POSITIVE_ZERO},
        {".e1", POSITIVE_ZERO},
        {"+E5", POSITIVE_ZERO},
        {"-.", NEGATIVE_ZERO},
        {"-e-5", NEGATIVE_ZERO},
        {"-0", NEGATIVE_ZERO},
        {"-0.0", NEGATIVE_ZERO},
        // An exponent mark and sign without digits mean E = 0.
        {"1E+", ONE},
        {"1e-", ONE},
        {"1.5E-", 0x3FF8000000000000ULL},
        // Leading zeros of the exponent do not count toward its cap.
        {"1e-0000000000000000000000000001", 0x3FB999999999999AULL},
        {"1e000000000000000000000000000000000000000000000005", 0x40F86A0000000000ULL},
        {"0.000000000000000000000000000001e30", ONE},
    });
}

TEST(RealReader, MalformedTextsGivePositiveZeroAndPosition)
{
    struct Malformed {
        std::string text;
        int32_t position;
    };
    const Malformed cases[] = {
        {"", 1},
        {"+", 2},
        {"-", 2},
        {"e", 2},
        {"E", 2},
        {"1E", 3},
        {"1.5e", 5},
        {"1,5", 2},
        {"12a", 3},
        {"5-", 2},
        {"1.2.3", 4},
        {"1..2", 3},
        {"..", 2},
        {"1e5.5", 4},
        {"1e5e5", 4},
        {"1e+-5", 4},
        {"1e+x", 4},
        {"-.e", 4},
        {"0x10", 2},
        {"Infinity", 1},
        {"nan1", 1},
        {"in", 1},
        {"+in", 2},
        {"-infx", 2},
        {"-abc", 2},
        {"1\xC0", 2},
        {"\xE9", 1},
        {"-\x80nf", 2},
    };
    for (const Malformed& c : cases) {
        const RealConversion result = convert(c.text);
        EXPECT_EQ(result.position, c.position) << "text: " << c.text;
        EXPECT_EQ(std::bit_cast<uint64_t>(result.value), POSITIVE_ZERO) << "text: " << c.text;
    }
}

TEST(RealReader, SpecialWordsInAnyCase)
{
    expect_values({
        {"inf", POSITIVE_INFINITY},
        {"INF", POSITIVE_INFINITY},
        {"iNf", POSITIVE_INFINITY},
        {"+inf", POSITIVE_INFINITY},
        {"-Inf", NEGATIVE_INFINITY},
        // The default NaN has its sign bit set whatever sign was typed.
        {"Nan", DEFAULT_NAN},
        {"nan", DEFAULT_NAN},
        {"-nan", DEFAULT_NAN},
        {"+NaN", DEFAULT_NAN},
    });
}

TEST(RealReader, RoundsHalfToEvenAt53Bits)
{
    expect_values({
        {"9007199254740993", TWO_TO_53},               // 2^53 + 1: tie, down to even
        {"9007199254740995", 0x4340000000000002ULL},   // 2^53 + 3: tie, up to even
        {"18014398509481983", 0x4350000000000000ULL},  // 2^54 - 1: tie, carries into 2^54
    });
}

// S keeps 19 digits; R (the 20th) and Z (any later non-zero digit) round it
// half to even in decimal before anything binary happens.
TEST(RealReader, NineteenDigitSignificandDecidesByRAndZ)
{
    // The texts lie above a binary midpoint, but S does not reach it.
    expect_values({
        // S = 9007199254740993000, R = 0: exactly the tie 2^53 + 1.
        {"9007199254740993.0000000001", TWO_TO_53},
        // S = 1000000000000000111, R = 1: the 1 past it is lost.
        {"1.0000000000000001111", ONE},
    });
    // With K = 0 the working value is S exactly, so the result is the double
    // nearest to the decimally rounded S. Doubles near 10^18 are 128 apart;
    // 1000000000000000192 is a tie rounding up (to ...256) and
    // 1000000000000000320 a tie rounding down (to ...256).
    constexpr uint64_t D128 = 0x43ABC16D674EC801ULL;  // 1000000000000000128
    constexpr uint64_t D256 = 0x43ABC16D674EC802ULL;  // 1000000000000000256
    constexpr uint64_t D384 = 0x43ABC16D674EC803ULL;  // 1000000000000000384
    expect_values({
        {"1000000000000000191.4999", D128},  // R = 4
        {"1000000000000000191.5", D256},     // R = 5, S odd: up to the tie 192
        {"1000000000000000191.6", D256},     // R = 6
        {"1000000000000000320.5", D256},     // R = 5, S even, Z false: stays on the tie 320
        {"1000000000000000320.50", D256}, {"10000000000000003205e-1", D256},  // R in the integer digits, A = 1
        {"1000000000000000320.50001", D384},                                  // Z: up to 321, past the tie
        {"100000000000000032050001e-5", D384}, {"1000000000000000320.5" + repeat('0', 230) + "1", D384},
        // S = 9999999999999999999 rounds up to 10^19, which still fits.
        {"99999999999999999995", 0x4415AF1D78B58C40ULL},  // 1e20
    });
}

// The 64-bit working value of 10^K times S, rounded twice, lands one unit
// away from the nearest double here.
TEST(RealReader, WorkingValueIsNotAlwaysNearest)
{
    expect_values({
        {"79087.484418", 0x40F34EF7C02D16BAULL},  // nearest is ...16B9
        {"82371.414847", 0x40F41C36A3369B9EULL},  // nearest is ...9B9D
        {"90754.676109", 0x40F6282AD157ABB8ULL},  // nearest is ...ABB9
    });
}

// One value per region of the power tables: coarse entries alone, fine
// entries alone and their products, from the subnormals to the largest
// finite doubles.
TEST(RealReader, PowersAcrossTheRange)
{
    expect_values({
        {"1e-323", 0x0000000000000002ULL}, {"1e-320", 0x00000000000007E8ULL}, {"1e-308", 0x000730D67819E8D2ULL},
        {"1e-300", 0x01A56E1FC2F8F359ULL}, {"1e-200", 0x16687E92154EF7ACULL}, {"1e-100", 0x2B2BFF2EE48E0530ULL},
        {"1e-37", 0x3841039D428A8B8FULL}, {"1e-19", 0x3BFD83C94FB6D2ACULL}, {"1e-18", 0x3C32725DD1D243ACULL},
        {"1e-17", 0x3C670EF54646D497ULL}, {"1e17", 0x4376345785D8A000ULL}, {"1e18", 0x43ABC16D674EC800ULL},
        {"1e19", 0x43E158E460913D00ULL}, {"1e22", 0x4480F0CF064DD592ULL}, {"1e36", 0x476812F9CF7920E3ULL},
        {"1e100", 0x54B249AD2594C37DULL}, {"1e200", 0x6974E718D7D7625AULL}, {"1e300", 0x7E37E43C8800759CULL},
        {"1e308", 0x7FE1CCF385EBC8A0ULL}, {"6.02214076e23", 0x44DFE185CA57C517ULL},
        {"1.602176634e-19", 0x3C07A4DA290C1653ULL}, {"3.141592653589793", 0x400921FB54442D18ULL},
        {"123456789012345678", 0x437B69B4BA630F35ULL},
        // K = A + E: digit and written exponents offset each other.
        {"0.0000000001e318", 0x7FE1CCF385EBC8A0ULL},             // 1e308
        {"1000000000000000000000e-331", 0x000012688B70E62BULL},  // 1e-310
    });
}

TEST(RealReader, LimitsOfTheDoubleRange)
{
    expect_values({
        {"1.7976931348623158e308", LARGEST_FINITE},
        {"8.98846567431158e307", 0x7FE0000000000000ULL},  // 2^1023
        {"1.7976931348623159e308", POSITIVE_INFINITY},    // rounds up to 2^1024
        {"1e309", POSITIVE_INFINITY},
        {"-1e400", NEGATIVE_INFINITY},
        {"1e-400", POSITIVE_ZERO},
        {"-1e-400", NEGATIVE_ZERO},
        {"4.9e-324", SMALLEST_SUBNORMAL},
        {"3e-324", SMALLEST_SUBNORMAL},
        {"2e-324", POSITIVE_ZERO},
        {"2.2250738585072009e-308", LARGEST_SUBNORMAL},
        {"2.2250738585072014e-308", SMALLEST_NORMAL},
        {"4.35e-310", 0x0000501391C4B608ULL},
    });
}

// Subnormals are rounded twice: first the 64-bit value to 53 bits, then
// those 53 bits to the places the subnormal keeps. In each case below the
// first rounding lands exactly on a tie of the second.
TEST(RealReader, SubnormalsRoundTwice)
{
    expect_values({
        // Just above 2^-1075 (half the smallest subnormal): the first
        // rounding gives exactly 2^-1075, whose tie goes to the even 0.
        {"2.4703282292062328e-324", POSITIVE_ZERO},
        // Just below the midpoint of the largest subnormal and the smallest
        // normal: the first rounding gives the midpoint, which carries.
        {"2.2250738585072011e-308", SMALLEST_NORMAL},
        // Just below 3 * 2^-1075 (nearest: 1 unit): the tie goes to 2 units.
        {"7.4109846876186981e-324", 0x0000000000000002ULL},
        // Just above 5 * 2^-1075 (nearest: 3 units): the tie goes to 2 units.
        {"1.2351641146031164e-323", 0x0000000000000002ULL},
        // 5049265278279765.58 * 2^-1076 (nearest: 0x47C11EBD27815): 53 bits
        // give ...766, two dropped places a tie up to the even ...816.
        {"6.2366712768426846e-309", 0x00047C11EBD27816ULL},
    });
}

TEST(RealReader, ExponentLimits)
{
    expect_values({
        {"1e100000", POSITIVE_INFINITY},
        {"0.0001e100000", POSITIVE_INFINITY},
        {"0.0001e99999", POSITIVE_INFINITY},
        {"0e100000", POSITIVE_ZERO},
        {"5e-100000", POSITIVE_ZERO},
        {"1e432", POSITIVE_INFINITY},
        {"1e433", POSITIVE_INFINITY},
        {"1e999", POSITIVE_INFINITY},
        {"1e1000", POSITIVE_INFINITY},
        {"1e-450", POSITIVE_ZERO},
        {"1e-467", POSITIVE_ZERO},  // the last power the tables reach
        {"1e-468", POSITIVE_ZERO},  // beyond them
        {"9999999999999999999e-467", POSITIVE_ZERO},
        {"1e-999", POSITIVE_ZERO},
        {"1e-1000", POSITIVE_ZERO},
        // Exponents that would wrap a 16-bit or 32-bit integer.
        {"1e65536", POSITIVE_INFINITY},
        {"1e-65536", POSITIVE_ZERO},
        {"1e4294967297", POSITIVE_INFINITY},
        {"1e-4294967297", POSITIVE_ZERO},
        {"1" + repeat('0', 240) + "e99999", POSITIVE_INFINITY},
    });
}

TEST(RealReader, TypedSignReachesEveryResult)
{
    expect_values({
        {"-0e100000", NEGATIVE_ZERO},
        {"-5e-100000", NEGATIVE_ZERO},
        {"-1e-468", NEGATIVE_ZERO},
        {"-1e-467", NEGATIVE_ZERO},
        {"-1e-1000", NEGATIVE_ZERO},
        {"-2e-324", NEGATIVE_ZERO},
        {"-2.4703282292062328e-324", NEGATIVE_ZERO},
        {"-4.9e-324", 0x8000000000000001ULL},
        {"-7.4109846876186981e-324", 0x8000000000000002ULL},
        {"-2.2250738585072011e-308", 0x8010000000000000ULL},
        {"-1.7976931348623158e308", 0xFFEFFFFFFFFFFFFFULL},
        {"-1.7976931348623159e308", NEGATIVE_INFINITY},
        {"-1e309", NEGATIVE_INFINITY},
        {"-1e1000", NEGATIVE_INFINITY},
        {"-0.0001e100000", NEGATIVE_INFINITY},
    });
}

TEST(RealReader, LongestTexts)
{
    const std::string ones_then_zeros = "1" + repeat('0', 254);
    const std::string nines = repeat('9', 255);
    const std::string point_then_one = "0." + repeat('0', 248) + "1e249";
    ASSERT_EQ(ones_then_zeros.size(), 255u);
    ASSERT_EQ(point_then_one.size(), 255u);
    expect_values({
        {ones_then_zeros, 0x74AB4781EAD1989EULL},                          // 1e254
        {"1e254", 0x74AB4781EAD1989EULL}, {nines, 0x74E10CB132C2FF63ULL},  // 1e255
        {repeat('1', 255), 0x74AE4F73E8771B5BULL}, {point_then_one, ONE},
        {"0." + repeat('0', 240) + "1e245", 0x40C3880000000000ULL},  // 10000
    });
    EXPECT_EQ(convert(repeat('1', 254) + "x").position, 255);
    EXPECT_EQ(convert("1" + repeat('0', 253) + "E").position, 256);
}

}  // namespace
