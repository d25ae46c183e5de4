// How console failures end a run: the report's lines and stream, the exit
// status, and the system errors of the standard streams.

#include "run_program.hpp"

#include <gtest/gtest.h>

TEST(ConsoleFailures, ReportNamesTheSameLocationTwice)
{
    Outcome run = run_program("least3", "1 x 2\n");
    ASSERT_EQ(masked(run.err), report(106, 1));
    size_t second = run.err.find("  $");
    EXPECT_EQ(first_address(run.err), run.err.substr(second + 3, 16));
    EXPECT_NE(run.err.substr(second + 3, 16), first_address(run.err.substr(second + 22)));
}

TEST(ConsoleFailures, ClosedPipeOnStandardOutputIs101)
{
    Outcome run = run_program("alive", "", Wiring::stdout_closed_pipe);
    EXPECT_EQ(masked(run.err), report(101, 1));
    EXPECT_EQ(run.status, 101);
}

TEST(ConsoleFailures, FullDiskAndMissingStandardOutputAre101)
{
    for (Wiring wiring : {Wiring::stdout_full, Wiring::stdout_closed}) {
        Outcome run = run_program("addtwo", "2 3\n", wiring);
        EXPECT_EQ(masked(run.err), report(101, 1));
        EXPECT_EQ(run.status, 101);
    }
}

TEST(ConsoleFailures, StandardInputErrorsKeepTheirNumber)
{
    Outcome closed = run_program("addtwo", "", Wiring::stdin_closed);
    EXPECT_EQ(closed.out, "");
    EXPECT_EQ(masked(closed.err), report(9, 1));
    EXPECT_EQ(closed.status, 9);

    Outcome directory = run_program("addtwo", "", Wiring::stdin_directory);
    EXPECT_EQ(masked(directory.err), report(21, 1));
    EXPECT_EQ(directory.status, 21);
}

TEST(ConsoleFailures, ClosedStandardErrorLosesTheReportButNotTheStatus)
{
    Outcome run = run_program("addtwo", "x\n", Wiring::stderr_closed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 106);

    // The label still buffered is not written out either.
    Outcome buffered = run_program("modalni", "2\n5 20000\n", Wiring::stderr_closed);
    EXPECT_EQ(buffered.out, "n = ");
    EXPECT_EQ(buffered.status, 201);

    Outcome normal = run_program("addtwo", "2 3\n", Wiring::stderr_closed);
    EXPECT_EQ(normal.out, "5\r\n");
    EXPECT_EQ(normal.status, 0);
}

TEST(StandardStreams, NonBlockingStreamsLoseNoByte)
{
    // Nothing to read at first, then a pipe that fills up long before the
    // reader comes: every byte still arrives, in order.
    Outcome run = run_program("rangeloops", "32767 0\n", Wiring::non_blocking_slow);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    std::string expected = "\r\n\r\n32767 ";
    for (int i = -32768; i <= 0; ++i)
        expected += std::to_string(i) + " ";
    EXPECT_EQ(run.out.size(), 218282u);
    EXPECT_TRUE(run.out == expected);
}
