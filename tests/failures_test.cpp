// How console failures end a run: the report's lines and stream, the exit
// status, and the system errors of the standard streams. Also non-blocking
// standard streams, which must end no run and lose no byte.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ConsoleFailures, ReportNamesTheSameLocationTwice)
{
    Outcome run = run_program("least3", "1 x 2\n");
    ASSERT_EQ(masked(run.err), report(106, 1));
    std::vector<std::string> addresses = report_addresses(run.err);
    EXPECT_EQ(addresses[0], addresses[1]);
    EXPECT_NE(addresses[1], addresses[2]);
}

TEST(ConsoleFailures, ReportListsOneCallerPerLevelUpToNine)
{
    Outcome normal = run_program("nest_probe", "12 5\n");
    EXPECT_EQ(normal.out, "12 5\r\n");
    EXPECT_EQ(normal.status, 0);

    // A read depth calls below the main program: depth - 1 returns into the
    // procedure itself, one into the main program, one into the start-up
    // code; beyond nine the innermost nine.
    for (int depth : {1, 2, 3, 7, 8, 9, 10, 12}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        Outcome run = run_program("nest_probe", std::to_string(depth) + " x\n");
        int callers = depth + 1 < 9 ? depth + 1 : 9;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(masked(run.err), report(106, callers)) << run.err;
        EXPECT_EQ(run.status, 106);
        std::vector<std::string> addresses = report_addresses(run.err);
        ASSERT_EQ(addresses.size(), static_cast<size_t>(callers) + 2);
        std::vector<std::string> lines(addresses.begin() + 2, addresses.end());  // the caller lines
        for (int i = 1; i < callers && i < depth - 1; ++i)
            EXPECT_EQ(lines[i], lines[0]) << "caller line " << i + 1;
        if (depth > 1 && depth < 9) {
            EXPECT_NE(lines[depth - 1], lines[0]) << "the return into the main program";
        }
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

TEST(ConsoleFailures, TerminalReadFromTheBackgroundIsAReadFault)
{
    // A terminal read from a background process group, with SIGTTIN
    // ignored, fails with EIO: 161.
    Outcome background = run_program("addtwo", "", Wiring::stdin_background);
    EXPECT_EQ(background.out, "");
    EXPECT_EQ(masked(background.err), report(161, 1)) << background.err;
    EXPECT_EQ(background.status, 161);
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

// A non-blocking run stalls a second on its input and, where its output
// outgrows the pipe, a second on its output. A program that waits in the
// kernel until its stream is ready uses about the processor time of the
// same run on blocking pipes, and gives up the processor about as often;
// one whose wait spins uses most of a stall, and one that sleeps and tries
// again wakes a hundred times a second.
static void expect_no_spinning(const std::string& program, const std::string& input, const Outcome& slow)
{
    constexpr double MARGIN = 0.3;
    constexpr long SWITCH_MARGIN = 50;
    Outcome blocking = run_program(program, input);
    EXPECT_LT(slow.cpu_seconds, blocking.cpu_seconds + MARGIN)
        << program << ": a wait spins (" << blocking.cpu_seconds << " s on blocking pipes)";
    EXPECT_LT(slow.waits, blocking.waits + SWITCH_MARGIN)
        << program << ": a wait wakes up again and again (" << blocking.waits << " waits on blocking pipes)";
}

// The non-blocking wirings: as they come, and under an open-file limit of
// 0, where a wait by poll is refused at once.
const struct {
    Wiring wiring;
    const char* name;
} NON_BLOCKING[] = {
    {Wiring::non_blocking_slow, "non-blocking"}, {Wiring::non_blocking_no_files, "non-blocking, open-file limit 0"}};

TEST(StandardStreams, NonBlockingStreamsLoseNoByteAndDoNotSpin)
{
    // Nothing to read at first, then a pipe that fills up long before the
    // reader comes: every byte still arrives, in order.
    std::string expected = "\r\n\r\n32767 ";
    for (int i = -32768; i <= 0; ++i)
        expected += std::to_string(i) + " ";
    for (const auto& non_blocking : NON_BLOCKING) {
        SCOPED_TRACE(non_blocking.name);
        Outcome run = run_program("rangeloops", "32767 0\n", non_blocking.wiring);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.size(), 218282u);
        EXPECT_TRUE(run.out == expected);
        expect_no_spinning("rangeloops", "32767 0\n", run);
    }
}

TEST(StandardStreams, NonBlockingInputIsReadWhileItsWriterStaysOpen)
{
    // The input comes late and no end of input follows it: the program must
    // wait for bytes to read, not for the writer to hang up.
    for (const auto& non_blocking : NON_BLOCKING) {
        SCOPED_TRACE(non_blocking.name);
        Outcome run = run_program("addtwo", "2 3\n", non_blocking.wiring);
        EXPECT_EQ(run.out, "5\r\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        expect_no_spinning("addtwo", "2 3\n", run);
    }
}
