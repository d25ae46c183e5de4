// The writer's texts, widths and hand-over rules, watched through the fake
// system writes.

#include "console_text.hpp"
#include "fake_platform.hpp"

#include <gtest/gtest.h>

using Writes = std::vector<std::string>;

class Writer : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }
};

struct ItemCase {
    const char* what;
    void (*write)();
    const char* bytes;
};

static const ItemCase ITEMS[] = {
    {"integer 0, width 0", [] { WRITE_INTEGER(OUTPUT, 0, 0); }, "0"},
    {"integer -5, width 0", [] { WRITE_INTEGER(OUTPUT, 0, -5); }, "-5"},
    {"integer 42, width 5", [] { WRITE_INTEGER(OUTPUT, 5, 42); }, "   42"},
    {"integer -42, width 5", [] { WRITE_INTEGER(OUTPUT, 5, -42); }, "  -42"},
    {"integer 12345, width 3", [] { WRITE_INTEGER(OUTPUT, 3, 12345); }, "12345"},
    {"integer 7, width -4", [] { WRITE_INTEGER(OUTPUT, -4, 7); }, "7"},
    {"integer -32768", [] { WRITE_INTEGER(OUTPUT, 0, int16_t{-32768}); }, "-32768"},
    {"smallest 64-bit integer", [] { WRITE_INTEGER(OUTPUT, 0, INT64_MIN); }, "-9223372036854775808"},
    {"largest 64-bit integer", [] { WRITE_INTEGER(OUTPUT, 0, INT64_MAX); }, "9223372036854775807"},
    {"char, width 0", [] { WRITE_CHAR(OUTPUT, 0, '*'); }, "*"},
    {"char, width 1", [] { WRITE_CHAR(OUTPUT, 1, '*'); }, "*"},
    {"char, width 2", [] { WRITE_CHAR(OUTPUT, 2, '*'); }, " *"},
    {"char, width 3", [] { WRITE_CHAR(OUTPUT, 3, '*'); }, "  *"},
    {"char, width -2", [] { WRITE_CHAR(OUTPUT, -2, '*'); }, "*"},
    {"empty text, width 3", [] { WRITE_TEXT(OUTPUT, 3, ""); }, "   "},
    {"empty text, width 0", [] { WRITE_TEXT(OUTPUT, 0, ""); }, ""},
    {"text, width 6", [] { WRITE_TEXT(OUTPUT, 6, "radi"); }, "  radi"},
    {"text wider than its width", [] { WRITE_TEXT(OUTPUT, 2, "radi"); }, "radi"},
    {"line end", [] { END_LINE(OUTPUT); }, "\r\n"},
};

TEST_F(Writer, ItemsAddTheirTextPaddedOnTheLeft)
{
    for (const ItemCase& item : ITEMS) {
        fake::reset();
        item.write();
        END_WRITE(OUTPUT);
        std::string all;
        for (const std::string& w : fake::writes)
            all += w;
        EXPECT_EQ(all, item.bytes) << item.what;
    }
}

TEST_F(Writer, ShortStatementIsOneWriteAtItsEnd)
{
    WRITE_TEXT(OUTPUT, 0, "n = ");
    WRITE_INTEGER(OUTPUT, 3, 7);
    EXPECT_TRUE(fake::writes.empty());
    END_LINE(OUTPUT);
    EXPECT_EQ(fake::writes, Writes{"n =   7\r\n"});
}

TEST_F(Writer, FullBufferWaitsForTheNextAdditionOrTheEnd)
{
    std::string text255(255, 'a');
    WRITE_TEXT(OUTPUT, 0, text255);
    WRITE_CHAR(OUTPUT, 0, 'b');  // exactly full: not handed over yet
    EXPECT_TRUE(fake::writes.empty());
    END_LINE(OUTPUT);
    EXPECT_EQ(fake::writes, (Writes{text255 + "b", "\r\n"}));

    fake::reset();
    WRITE_TEXT(OUTPUT, 0, std::string(256, 'c'));
    EXPECT_TRUE(fake::writes.empty());
    WRITE_CHAR(OUTPUT, 0, 'd');  // needs room: the full buffer goes first
    END_WRITE(OUTPUT);
    EXPECT_EQ(fake::writes, (Writes{std::string(256, 'c'), "d"}));
}

// A padded item takes the long way into the buffer; when it fills the
// buffer exactly, the buffer still waits for the next addition.
TEST_F(Writer, PaddedItemThatFillsTheBufferExactlyWaitsToo)
{
    WRITE_INTEGER(OUTPUT, 256, 7);
    EXPECT_TRUE(fake::writes.empty());
    EXPECT_EQ(OUTPUT.end, 256);
    END_LINE(OUTPUT);
    EXPECT_EQ(fake::writes, (Writes{std::string(255, ' ') + "7", "\r\n"}));

    fake::reset();
    WRITE_TEXT(OUTPUT, 0, "ab");
    WRITE_TEXT(OUTPUT, 254, "radi");
    EXPECT_TRUE(fake::writes.empty());
    WRITE_CHAR(OUTPUT, 0, '!');
    END_WRITE(OUTPUT);
    EXPECT_EQ(fake::writes, (Writes{"ab" + std::string(250, ' ') + "radi", "!"}));
}

TEST_F(Writer, LongStatementGoesOutInBlocksOf256)
{
    WRITE_TEXT(OUTPUT, 0, std::string(200, 'x'));
    WRITE_TEXT(OUTPUT, 100, "");  // 100 blanks
    END_LINE(OUTPUT);
    ASSERT_EQ(fake::writes.size(), 2u);
    EXPECT_EQ(fake::writes[0], std::string(200, 'x') + std::string(56, ' '));
    EXPECT_EQ(fake::writes[1], std::string(44, ' ') + "\r\n");

    fake::reset();
    WRITE_INTEGER(OUTPUT, 600, 1);
    END_WRITE(OUTPUT);
    EXPECT_EQ(fake::writes, (Writes{std::string(256, ' '), std::string(256, ' '), std::string(87, ' ') + "1"}));
}

TEST_F(Writer, EndWriteWithNothingAddedMakesNoCall)
{
    END_WRITE(OUTPUT);
    EXPECT_TRUE(fake::writes.empty());
    WRITE_TEXT(OUTPUT, 0, "");
    END_WRITE(OUTPUT);
    EXPECT_TRUE(fake::writes.empty());
    END_LINE(OUTPUT);
    EXPECT_EQ(fake::writes, Writes{"\r\n"});
}

TEST_F(Writer, RefusedWriteRecords101AndTheOperationStillCompletes)
{
    fake::refuse_writes = true;
    WRITE_TEXT(OUTPUT, 0, std::string(600, 'z'));
    EXPECT_EQ(pending_failure, 101);
    EXPECT_EQ(fake::writes.size(), 2u);  // both full blocks were offered
    EXPECT_EQ(OUTPUT.end, 88);           // the rest stays for END_WRITE

    // While the failure is pending nothing is added, but END_WRITE still
    // hands over what the buffer holds.
    WRITE_TEXT(OUTPUT, 0, "x");
    WRITE_INTEGER(OUTPUT, 0, 5);
    WRITE_CHAR(OUTPUT, 0, '!');
    END_LINE(OUTPUT);
    EXPECT_EQ(fake::writes.size(), 2u);
    END_WRITE(OUTPUT);
    ASSERT_EQ(fake::writes.size(), 3u);
    EXPECT_EQ(fake::writes[2], std::string(88, 'z'));
    EXPECT_EQ(OUTPUT.end, 0);
}

// A terminal may take part of a write now and the rest later. The
// statement below, two items of 150 bytes and the line end, is 302 bytes,
// handed over as a block of 256 and then 46;
// each write offers what is not taken yet.
struct CountsCase {
    const char* what;
    std::vector<int32_t> counts;  // what the writes report, in order
    std::vector<size_t> offers;   // the bytes offered by each write
    uint16_t failure;
};

static const CountsCase COUNTS[] = {
    {"one byte taken", {1}, {256, 255, 46}, 0},
    {"half taken", {128}, {256, 128, 46}, 0},
    {"all but one taken", {255}, {256, 1, 46}, 0},
    {"several parts in a row, in both blocks", {1, 2, 100, 150, 3, 45}, {256, 255, 253, 153, 3, 46, 1}, 0},
    {"nothing taken", {0}, {256}, 101},
    {"nothing taken after a part", {10, 0}, {256, 246}, 101},
    {"a failure after a part", {10, -1}, {256, 246}, 101},
    {"nothing taken of the last block's rest", {256, 40, 0}, {256, 46, 6}, 101},
};

TEST_F(Writer, PartsTakenLoseNothingAndOnlyNothingTakenRecords101)
{
    std::string first, second;
    for (int i = 0; i < 150; ++i) {
        first += static_cast<char>('a' + i % 26);
        second += static_cast<char>('A' + i % 26);
    }
    const std::string statement = first + second + "\r\n";
    for (const CountsCase& c : COUNTS) {
        fake::reset();
        fake::write_counts = c.counts;
        WRITE_TEXT(OUTPUT, 0, first);
        WRITE_TEXT(OUTPUT, 0, second);
        END_LINE(OUTPUT);
        size_t taken = statement.size();
        if (c.failure != 0) {
            taken = 0;
            for (int32_t count : c.counts)
                taken += count > 0 ? static_cast<size_t>(count) : 0;
        }
        EXPECT_EQ(fake::taken, statement.substr(0, taken)) << c.what;
        EXPECT_EQ(pending_failure, c.failure) << c.what;
        std::vector<size_t> offers;
        offers.reserve(fake::writes.size());
        for (const std::string& w : fake::writes)
            offers.push_back(w.size());
        EXPECT_EQ(offers, c.offers) << c.what;
    }
}
