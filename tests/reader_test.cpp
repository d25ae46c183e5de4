// The reader over scripted deliveries: integer tokens, blank skipping, the
// end of the input, byte 26, refills and line skips.

#include "console_text.hpp"
#include "fake_platform.hpp"
#include "integer_token.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

struct TokenCase {
    const char* token;
    bool well_formed;
    int64_t value;
};

const TokenCase TOKENS[] = {
    {"0", true, 0},
    {"-0", true, 0},
    {"00012", true, 12},
    {"+5", true, 5},
    {"$FF", true, 255},
    {"$ff", true, 255},
    {"x10", true, 16},
    {"X10", true, 16},
    {"0X1f", true, 31},
    {"0x1F", true, 31},
    {"-x10", true, -16},
    {"%101", true, 5},
    {"&17", true, 15},
    {"$0010", true, 16},
    {"0x0", true, 0},
    {"9223372036854775807", true, INT64_MAX},
    {"-9223372036854775808", true, INT64_MIN},
    {"$FFFFFFFFFFFFFFFF", true, -1},
    {"$8000000000000000", true, INT64_MIN},
    {"-$FFFFFFFFFFFFFFFF", true, 1},
    {"-$8000000000000000", true, INT64_MIN},
    {"&1777777777777777777777", true, -1},
    {"000000000000000000000000000009223372036854775807", true, INT64_MAX},
    {"12a", false, 0},
    {"12.5", false, 0},
    {"1e3", false, 0},
    {"1,5", false, 0},
    {"+-5", false, 0},
    {"$-5", false, 0},
    {"5-", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"x", false, 0},
    {"0x", false, 0},
    {"-0x", false, 0},
    {"%", false, 0},
    {"&", false, 0},
    {"&8", false, 0},
    {"%2", false, 0},
    {"0b101", false, 0},
    {"00x1F", false, 0},
    {"$G", false, 0},
    {"1\x80", false, 0},
    {"9223372036854775808", false, 0},
    {"-9223372036854775809", false, 0},
    {"$10000000000000000", false, 0},
    {"&2000000000000000000000", false, 0},
};

bool convert(const std::string& token, int64_t& value)
{
    return integer_from_token(
        reinterpret_cast<const uint8_t*>(token.data()), static_cast<int32_t>(token.size()), value);
}

}  // namespace

TEST(IntegerToken, FormsAndLimits)
{
    for (const TokenCase& c : TOKENS) {
        int64_t value = 0;
        EXPECT_EQ(convert(c.token, value), c.well_formed) << c.token;
        if (c.well_formed) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
    int64_t value = 0;
    EXPECT_TRUE(convert("%" + std::string(64, '1'), value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(convert("%" + std::string(65, '1'), value));
}

class Reader : public ::testing::Test {
protected:
    void script(std::vector<fake::Delivery> deliveries) { fake::reset(std::move(deliveries)); }
    // The bytes still unread in the buffer.
    static std::string unread() { return std::string(INPUT.buffer + INPUT.pos, INPUT.buffer + INPUT.end); }
};

TEST_F(Reader, IntegersAcrossBlanksAndLines)
{
    script({{"\n\n 5\t6\f\x01 7\r\n-8"}});
    EXPECT_EQ(READ_INTEGER(), 5);
    EXPECT_EQ(READ_INTEGER(), 6);
    EXPECT_EQ(READ_INTEGER(), 7);
    EXPECT_EQ(READ_INTEGER(), -8);
    EXPECT_EQ(READ_INTEGER(), 0);  // end of input
    EXPECT_EQ(pending_failure, 0);
}

TEST_F(Reader, PlainReadLeavesTheLineEnd)
{
    script({{"5 6\r\n7\n"}});
    EXPECT_EQ(READ_INTEGER(), 5);
    EXPECT_EQ(READ_INTEGER(), 6);
    END_READ();
    EXPECT_EQ(unread(), "\r\n7\n");
    SKIP_LINE();
    EXPECT_EQ(unread(), "7\n");
}

TEST_F(Reader, TokenDeliveredInPieces)
{
    script({{"1"}, {"2"}, {"3\n"}});
    EXPECT_EQ(READ_INTEGER(), 123);
    EXPECT_EQ(fake::reads, 3);
}

TEST_F(Reader, TokensStopAt255Bytes)
{
    script({{std::string(300, '1')}});
    READ_INTEGER();
    EXPECT_EQ(pending_failure, 106);  // 255 ones are far beyond the limit

    // One refill takes 256 bytes: the token ends one byte short of them,
    // and the next token runs on into the second refill (and, having taken
    // its last byte, into a third that finds the end).
    script({{std::string(255, '0') + "12"}});
    EXPECT_EQ(READ_INTEGER(), 0);
    EXPECT_EQ(unread(), "1");
    EXPECT_EQ(fake::reads, 1);
    EXPECT_EQ(READ_INTEGER(), 12);
    EXPECT_EQ(fake::reads, 3);
    EXPECT_EQ(pending_failure, 0);

    // A token of exactly 255 bytes is one token: its last two digits are
    // not split off, and the blank after it still ends it.
    script({{std::string(253, '0') + "12 3"}});
    EXPECT_EQ(READ_INTEGER(), 12);
    EXPECT_EQ(READ_INTEGER(), 3);
    EXPECT_EQ(pending_failure, 0);
}

TEST_F(Reader, MalformedTokenIsConsumedAndRecords106)
{
    script({{"12a 3"}});
    EXPECT_EQ(READ_INTEGER(), 0);
    EXPECT_EQ(pending_failure, 106);
    EXPECT_EQ(unread(), " 3");
    // Nothing is read while the failure is pending.
    EXPECT_EQ(READ_INTEGER(), 0);
    EXPECT_EQ(std::bit_cast<uint64_t>(READ_REAL()), 0u);
    SKIP_LINE();
    EXPECT_EQ(unread(), " 3");
    EXPECT_EQ(pending_failure, 106);
}

TEST_F(Reader, EndMarkIsNeverConsumed)
{
    script({{"7\x1a 8"}});
    EXPECT_EQ(READ_INTEGER(), 7);
    EXPECT_EQ(READ_INTEGER(), 0);
    EXPECT_EQ(READ_INTEGER(), 0);
    SKIP_LINE();
    EXPECT_EQ(unread(), "\x1a 8");
    EXPECT_EQ(pending_failure, 0);
    READ_REAL();
    EXPECT_EQ(pending_failure, 106);
    EXPECT_EQ(unread(), "\x1a 8");
}

TEST_F(Reader, RealReadAtTheEndOfInput)
{
    struct Case {
        std::vector<fake::Delivery> input;
        bool skip_line_between;
        uint16_t second_failure;
    };
    const Case cases[] = {
        {{{"1.5"}}, false, 106},       // no blank before the end: failure
        {{{"1.5\n"}}, false, 0},       // a blank, then the end: 0.0
        {{{"1.5\n"}}, true, 106},      // the line skip took the blank
        {{{"1.5 \x1a"}}, false, 106},  // blanks then byte 26: failure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "<" << c.input[0].bytes << ">, line skip " << c.skip_line_between);
        script(c.input);
        EXPECT_EQ(READ_REAL(), 1.5);
        if (c.skip_line_between)
            SKIP_LINE();
        double second = READ_REAL();
        EXPECT_EQ(pending_failure, c.second_failure);
        EXPECT_EQ(std::bit_cast<uint64_t>(second), 0u);
    }
    script({});
    READ_REAL();
    EXPECT_EQ(pending_failure, 106);  // empty input
    script({{" \n\t"}});
    EXPECT_EQ(READ_INTEGER(), 0);
    EXPECT_EQ(pending_failure, 0);
}

TEST_F(Reader, EachExhaustedBufferAsksTheSystemAgain)
{
    script({{"4"}, {""}, {"5"}});
    EXPECT_EQ(READ_INTEGER(), 4);  // consuming the last byte refills: the end
    EXPECT_EQ(READ_INTEGER(), 5);  // no flag remembers the end
    EXPECT_EQ(fake::reads, 3 + 1);
}

TEST_F(Reader, SkipLineEndsAtLfCrLfOrALoneCr)
{
    struct Case {
        std::vector<fake::Delivery> input;
        const char* left;
    };
    const Case cases[] = {
        {{{"a\rb"}}, "b"},
        {{{"\r\r\n"}}, "\r\n"},
        {{{"\n\n"}}, "\n"},
        {{{"a\r"}, {"\nb"}}, "b"},  // CR at the end of one refill, LF in the next
        {{{"a\x1a"}}, "\x1a"},
        {{{"abc"}}, ""},
        {{{"xy\r\nz"}}, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "<" << c.input[0].bytes << ">, then " << c.input.size() - 1 << " more");
        script(c.input);
        SKIP_LINE();
        EXPECT_EQ(unread(), c.left);
        EXPECT_EQ(pending_failure, 0);
    }
    script({});
    SKIP_LINE();
    EXPECT_EQ(fake::reads, 1);

    // A line end that empties the buffer ends the skip without a refill, so
    // on a terminal it does not wait for the next line.
    for (const char* line : {"5\n", "5\r\n"}) {
        script({{line}, {"7"}});
        SKIP_LINE();
        EXPECT_EQ(fake::reads, 1) << line;
    }
}

TEST_F(Reader, FailedSystemReadRecordsItsNumber)
{
    script({{"", 9}});
    EXPECT_EQ(READ_INTEGER(), 0);
    EXPECT_EQ(pending_failure, 9);

    script({{"", 21}});
    READ_REAL();
    EXPECT_EQ(pending_failure, 21);  // not 106: the read ended at once

    script({{"12"}, {"", 161}});
    EXPECT_EQ(READ_INTEGER(), 12);  // a well-formed token keeps its value
    EXPECT_EQ(pending_failure, 161);

    script({{"1x"}, {"", 161}});
    READ_INTEGER();
    EXPECT_EQ(pending_failure, 106);  // a malformed one records 106 over it

    script({{" "}, {"", 161}});
    READ_REAL();
    EXPECT_EQ(pending_failure, 161);  // ended after a blank, as at the end

    script({{"a\r"}, {"", 161}, {"\nb"}});
    SKIP_LINE();
    EXPECT_EQ(pending_failure, 161);
    EXPECT_EQ(fake::reads, 2);  // the skip ends at the failed refill
}
