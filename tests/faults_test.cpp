// Processor faults: which operations trap, the failure number of each, and
// the report on standard output with its back-trace.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct FaultCase {
    const char* what;
    const char* input;   // the probe's case number
    int number;          // the failure number, or 0 for a run that goes on
    int back_trace;      // back-trace lines of the report
    const char* output;  // standard output of a run that goes on
    bool sanitized_away = false;
};

// Under the sanitizers the integer division by zero and the null store are
// reported by the undefined behaviour checks before they fault, and the
// address sanitizer owns SIGSEGV and the stack: those cases are left out
// there.
//
// The probe writes its result with 2 decimals, then the result's sign and
// exponent fields, then 1 when its fraction field is not zero.
const FaultCase CASES[] = {
    {"0 / 0", "1", 207, 0, ""},
    {"1 / 0", "2", 208, 0, ""},
    {"an infinity divided by 0", "3", 0, 0, "+Inf 2047 0\r\n"},
    {"1.0E308 times 10", "4", 205, 0, ""},
    {"1.0E-300 / 1.0E10 is subnormal", "5", 0, 0, "0.00 0 1\r\n"},
    {"square root of -1", "6", 207, 0, ""},
    {"square root of -0", "7", 0, 0, "-0.00 2048 0\r\n"},
    {"a NaN compared for equality", "8", 207, 0, ""},
    {"a NaN compared for less", "17", 207, 0, ""},
    {"a NaN compared for greater", "18", 207, 0, ""},
    {"a subnormal operand is neither a trap nor zero", "19", 0, 0, "0.00 0 1\r\n"},
    {"integer division by 0", "9", 200, 0, "", true},
    {"null dereference", "10", 216, 0, "", true},
    {"unbounded recursion", "11", 202, 16, "", true},
    {"fault two procedures deep", "14", 207, 3, ""},
    {"quiet NaN arithmetic and ordered comparisons", "16", 0, 0, "Nan 2047 1\r\n"},
};

void expect_fault_case(const FaultCase& c, Wiring wiring)
{
    if (SANITIZED && c.sanitized_away)
        return;
    Outcome run = run_program("fault_probe", std::string(c.input) + "\n", wiring);
    EXPECT_EQ(run.err, "") << c.what;
    if (c.number == 0) {
        EXPECT_EQ(run.out, c.output) << c.what;
        EXPECT_EQ(run.status, 0) << c.what;
    } else {
        EXPECT_EQ(masked(run.out), report(c.number, c.back_trace)) << c.what << "\n" << run.out;
        EXPECT_EQ(run.status, c.number) << c.what;
    }
}

}  // namespace

TEST(Faults, EachKindGetsItsNumberAndItsReportOnStandardOutput)
{
    for (const FaultCase& c : CASES)
        expect_fault_case(c, Wiring::pipes);
}

TEST(Faults, FaultSignalsBlockedByTheParentStillGiveTheReport)
{
    // A blocked signal mask survives exec; the program unblocks the fault
    // signals for itself.
    for (const char* input : {"1", "2", "4", "10", "11"}) {
        const FaultCase* c = std::find_if(std::begin(CASES), std::end(CASES),
            [input](const FaultCase& row) { return std::string(row.input) == input; });
        ASSERT_NE(c, std::end(CASES));
        expect_fault_case(*c, Wiring::fault_signals_blocked);
    }
}

TEST(Faults, OnlyTheFaultSignalsAreUnblocked)
{
    // addtwo waiting for its input, started with SIGINT blocked as well:
    // once the fault signals are unblocked, SIGINT still is.
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    pid_t child = start_program("addtwo", in[0], out[1], out[1], block_fault_signals);
    close(in[0]);
    close(out[1]);
    ASSERT_GT(child, 0);

    const uint64_t faults =
        (1ull << (SIGFPE - 1)) | (1ull << (SIGSEGV - 1)) | (1ull << (SIGILL - 1)) | (1ull << (SIGBUS - 1));
    // The child's mask once it runs the program (before exec it is still
    // the harness's) and has set up its fault handlers, or after 5 s.
    std::string process = "/proc/" + std::to_string(child);
    std::filesystem::path program = std::filesystem::canonical(program_path("addtwo"));
    uint64_t mask = faults;
    for (int tries = 0; tries < 5000 && (mask & faults) != 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::error_code no_link;
        if (std::filesystem::read_symlink(process + "/exe", no_link) != program)
            continue;
        std::ifstream status(process + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigBlk:", 0) == 0)
                mask = std::stoull(line.substr(7), nullptr, 16);
    }
    EXPECT_EQ(mask & faults, 0u);
    EXPECT_NE(mask & (1ull << (SIGINT - 1)), 0u);

    ASSERT_EQ(write(in[1], "2 3\n", 4), 4);
    close(in[1]);
    std::string text;
    char buffer[64];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(text, "5\r\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Faults, FaultInAProcedureNamesTheReturnPointInItsCaller)
{
    // The procedure first writes, unfinished, the address it returns to.
    Outcome run = run_program("fault_probe", "12\n");
    EXPECT_EQ(run.status, 208);
    std::string report_part = run.out.substr(0, run.out.size() - 16);
    EXPECT_EQ(masked(report_part), report(208, 2));
    std::string return_point = run.out.substr(run.out.size() - 16);
    size_t third_line = report_part.find("\r\n  $", report_part.find("\r\n") + 2);
    EXPECT_EQ(report_part.substr(third_line + 5, 16), return_point);
}

TEST(Faults, BufferedItemsOfTheStatementComeAfterTheReport)
{
    Outcome run = run_program("fault_probe", "13\n");
    EXPECT_EQ(masked(run.out), report(208, 0) + "abc");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 208);
}

TEST(ConsoleFailures, FailureInAProcedureListsTwoCallers)
{
    // The procedure writes the address it returns to, then reads "x".
    Outcome run = run_program("fault_probe", "15 x\n");
    EXPECT_EQ(run.status, 106);
    ASSERT_EQ(run.out.size(), 16u);
    EXPECT_EQ(masked(run.err), report(106, 2));
    size_t third_line = run.err.find("\r\n  $", run.err.find("\r\n") + 2);
    EXPECT_EQ(run.err.substr(third_line + 5, 16), run.out);
}
