// The lines of a failure report as the system receives them, watched
// through the fake system writes.

#include "failures.hpp"
#include "fake_platform.hpp"

#include <gtest/gtest.h>

using Writes = std::vector<std::string>;

static const uintptr_t CALLERS[] = {0x402B39, 0xABCDEF0123456789};

TEST(FailureReport, EachLineIsOneWriteOfItsOwn)
{
    fake::reset();
    write_failure_report(ERROR_REPORT, 106, 0x4011F6, CALLERS, 2);
    EXPECT_EQ(fake::writes,
        (Writes{"Runtime error 106 at $00000000004011F6\r\n", "  $00000000004011F6\r\n", "  $0000000000402B39\r\n",
            "  $ABCDEF0123456789\r\n", "\r\n"}));
    EXPECT_EQ(pending_failure, 0);
}

TEST(FailureReport, LineTheSystemRefusesEndsTheReport)
{
    // The first line is taken, the second refused: nothing after it is
    // offered, and 101 stays pending for the end of the run to see.
    fake::reset();
    fake::write_counts = {40, -1};
    write_failure_report(OUTPUT_REPORT, 207, 0x401329, CALLERS, 2);
    EXPECT_EQ(fake::writes, (Writes{"Runtime error 207 at $0000000000401329\r\n", "  $0000000000401329\r\n"}));
    EXPECT_EQ(pending_failure, 101);
    EXPECT_EQ(OUTPUT_REPORT.end, 0);
}
