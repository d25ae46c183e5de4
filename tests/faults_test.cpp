// Processor faults: which operations trap, the failure number of each, and
// the report on standard output with its back-trace.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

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
    SCOPED_TRACE(c.what);
    std::string input = std::string(c.input) + "\n";
    if (c.number == 0)
        expect_output("fault_probe", input, c.output, wiring);
    else
        expect_fault("fault_probe", input, wiring, c.number, c.back_trace);
}

}  // namespace

TEST(Faults, EachKindGetsItsNumberAndItsReportOnStandardOutput)
{
    for (const FaultCase& c : CASES)
        expect_fault_case(c, Wiring::pipes);
}

TEST(Faults, FaultSignalsBlockedByTheParentStillGiveTheReport)
{
    // A blocked signal mask survives exec: the program unblocks the fault
    // signals for itself.
    for (const char* input : {"1", "2", "4", "10", "11"}) {
        const FaultCase* c = std::find_if(std::begin(CASES), std::end(CASES),
            [input](const FaultCase& row) { return std::string(row.input) == input; });
        ASSERT_NE(c, std::end(CASES));
        expect_fault_case(*c, Wiring::fault_signals_blocked);
    }
    // Only those: SIGINT, blocked by the parent too, stays blocked. The
    // probe writes 1 for each blocked signal of SIGFPE, SIGSEGV, SIGILL,
    // SIGBUS and SIGINT.
    expect_output("fault_probe", "20\n", "0 0 0 0 1 0.00 0 0\r\n", Wiring::fault_signals_blocked);
}

TEST(Faults, FaultInAProcedureNamesTheReturnPointInItsCaller)
{
    // The procedure first writes, unfinished, the address it returns to.
    Outcome run = run_program("fault_probe", "12\n");
    EXPECT_EQ(run.status, 208);
    std::string report_part = run.out.substr(0, run.out.size() - 16);
    EXPECT_EQ(masked(report_part), report(208, 2));
    std::string return_point = run.out.substr(run.out.size() - 16);
    EXPECT_EQ(report_addresses(report_part).at(2), return_point);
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
    EXPECT_EQ(report_addresses(run.err).at(2), run.out);
}
