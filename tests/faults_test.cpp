// Processor faults: which operations trap, the failure number of each, and
// the report on standard output with its back-trace; and fault signals
// sent at the start of a run, which end it by the signal.

#include "fault_programs/fault_cases.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

struct FaultCase {
    const char* name;                      // the test's name
    ProbeCase probe;                       // the probe's case
    int number;                            // the failure number, or 0 for a run that goes on
    int back_trace;                        // back-trace lines of the report
    const char* output;                    // standard output of a run that goes on
    const char* sanitized_away = nullptr;  // why the sanitizer build cannot run it
};

// Under the sanitizers the integer division by zero and the null store are
// reported by the undefined behaviour checks before they fault: those cases
// are skipped there.
const char* const UNDEFINED_BEHAVIOUR_CHECK = "the undefined behaviour checks report it before it faults";

// A SIGBUS (here an access to a page of a mapped file beyond its end) is
// an access the system cannot serve: the access violation's 216.
//
// A fault 1 MiB below the main program, far from its start but within the
// stack of either build, still gets its 16 back-trace lines: the walk
// takes the whole stack, not only its top.
//
// The probe writes its result with 2 decimals, then the result's sign and
// exponent fields, then 1 when its fraction field is not zero.
const FaultCase CASES[] = {
    {"ZeroDividedByZero", ProbeCase::zero_divided_by_zero, 207, 0, ""},
    {"OneDividedByZero", ProbeCase::one_divided_by_zero, 208, 0, ""},
    {"InfinityDividedByZero", ProbeCase::infinity_divided_by_zero, 0, 0, "+Inf 2047 0\r\n"},
    {"Overflow", ProbeCase::overflow, 205, 0, ""},
    {"SubnormalResult", ProbeCase::subnormal_result, 0, 0, "0.00 0 1\r\n"},
    {"SquareRootOfMinusOne", ProbeCase::square_root_of_minus_one, 207, 0, ""},
    {"SquareRootOfMinusZero", ProbeCase::square_root_of_minus_zero, 0, 0, "-0.00 2048 0\r\n"},
    {"NanComparedForEquality", ProbeCase::nan_compared_for_equality, 207, 0, ""},
    {"NanComparedForLess", ProbeCase::nan_compared_for_less, 207, 0, ""},
    {"NanComparedForGreater", ProbeCase::nan_compared_for_greater, 207, 0, ""},
    {"SubnormalOperand", ProbeCase::subnormal_operand, 0, 0, "0.00 0 1\r\n"},
    {"IntegerDivisionByZero", ProbeCase::integer_division_by_zero, 200, 0, "", UNDEFINED_BEHAVIOUR_CHECK},
    {"NullStore", ProbeCase::null_store, 216, 0, "", UNDEFINED_BEHAVIOUR_CHECK},
    {"UndefinedInstruction", ProbeCase::undefined_instruction, 216, 0, ""},
    {"BusError", ProbeCase::read_beyond_mapped_file, 216, 2, ""},
    {"UnboundedRecursion", ProbeCase::unbounded_recursion, 202, 16, ""},
    {"MostOfTheStackReserve", ProbeCase::most_of_the_stack_reserve, 0, 0, "0.00 0 0\r\n"},
    {"ZeroDividedByZeroAMebibyteDeep", ProbeCase::zero_divided_by_zero_a_mebibyte_deep, 207, 16, ""},
    {"TwoProceduresDeep", ProbeCase::two_procedures_deep, 207, 3, ""},
    {"QuietNanArithmeticAndOrderedComparisons", ProbeCase::quiet_nan_arithmetic, 0, 0, "Nan 2047 1\r\n"},
};

// A row is shown by its name.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

const FaultCase& row(const char* name)
{
    for (const FaultCase& c : CASES)
        if (std::string(c.name) == name)
            return c;
    throw std::invalid_argument(name);
}

// The probe's input: the case's number, then the rest of its line.
std::string input_of(ProbeCase probe, const char* rest = "")
{
    return std::to_string(static_cast<int>(probe)) + rest + "\n";
}

std::string name_of(const testing::TestParamInfo<FaultCase>& info)
{
    return info.param.name;
}

// Runs the row, or skips it where the sanitizer build cannot.
void expect_fault_case(const FaultCase& c, Wiring wiring)
{
    if (SANITIZED && c.sanitized_away != nullptr)
        GTEST_SKIP() << c.sanitized_away;
    std::string input = input_of(c.probe);
    if (c.number == 0)
        expect_output("fault_probe", input, c.output, wiring);
    else
        expect_fault("fault_probe", input, wiring, c.number, c.back_trace);
}

}  // namespace

class FaultKinds : public testing::TestWithParam<FaultCase> { };

TEST_P(FaultKinds, GetTheirNumberAndTheirReportOnStandardOutput)
{
    expect_fault_case(GetParam(), Wiring::pipes);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultKinds, testing::ValuesIn(CASES), name_of);

// A blocked signal mask survives exec: the program unblocks the fault
// signals for itself.
class FaultsUnderABlockedMask : public testing::TestWithParam<FaultCase> { };

TEST_P(FaultsUnderABlockedMask, StillGiveTheReport)
{
    expect_fault_case(GetParam(), Wiring::fault_signals_blocked);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultsUnderABlockedMask,
    testing::Values(row("ZeroDividedByZero"), row("OneDividedByZero"), row("Overflow"), row("NullStore"),
        row("UndefinedInstruction"), row("BusError"), row("UnboundedRecursion")),
    name_of);

TEST(Faults, OnlyTheFaultSignalsAreUnblocked)
{
    // SIGINT, blocked by the parent too, stays blocked. The probe writes 1
    // for each blocked signal of SIGFPE, SIGSEGV, SIGILL, SIGBUS and SIGINT.
    expect_output("fault_probe", input_of(ProbeCase::write_blocked_signals), "0 0 0 0 1 0.00 0 0\r\n",
        Wiring::fault_signals_blocked);
}

TEST(Faults, FaultInAProcedureNamesTheReturnPointInItsCaller)
{
    // The procedure first writes, unfinished, the address it returns to.
    Outcome run = run_program("fault_probe", input_of(ProbeCase::divide_in_procedure));
    EXPECT_EQ(run.status, 208);
    std::string report_part = run.out.substr(0, run.out.size() - 16);
    EXPECT_EQ(masked(report_part), report(208, 2));
    std::string return_point = run.out.substr(run.out.size() - 16);
    EXPECT_EQ(report_addresses(report_part).at(2), return_point);
}

TEST(Faults, BufferedItemsOfTheStatementComeAfterTheReport)
{
    Outcome run = run_program("fault_probe", input_of(ProbeCase::divide_between_writes));
    EXPECT_EQ(masked(run.out), report(208, 0) + "abc");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 208);
}

TEST(ConsoleFailures, FailureInAProcedureListsTwoCallers)
{
    // The procedure writes the address it returns to, then reads "x".
    Outcome run = run_program("fault_probe", input_of(ProbeCase::read_in_procedure, " x"));
    EXPECT_EQ(run.status, 106);
    ASSERT_EQ(run.out.size(), 16u);
    EXPECT_EQ(masked(run.err), report(106, 2));
    EXPECT_EQ(report_addresses(run.err).at(2), run.out);
}

namespace {

// Senders of a signal, by their names.
const char* const SENDERS[] = {"kill", "sigqueue", "tgkill"};

void send_signal(pid_t pid, int number, int sender)
{
    if (sender == 0)
        kill(pid, number);
    else if (sender == 1)
        sigqueue(pid, number, sigval{});
    else
        syscall(SYS_tgkill, pid, pid, number);
}

// Whether the child has a handler of the signal, as /proc/<pid>/status
// shows it (SigCgt, a mask in hexadecimal).
bool catches(pid_t pid, int number)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1) & 1) != 0;
    return false;
}

// Looks every 50 us until seen() holds or the child has ended; false when
// the deadline passes first.
template <typename Seen> bool wait_until(const Child& child, Seen seen, Deadline deadline)
{
    while (!seen() && !child.has_exited()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

}  // namespace

TEST(Faults, FaultSignalSentAtTheStartEndsTheRunBySignal)
{
    // eqroots waits for its input, which never comes. A fault signal sent
    // just after the program's image replaces the child's, and one sent as
    // soon as the program has a handler of it, each by kill, sigqueue and
    // tgkill, ends the run by that signal: neither a report and another
    // status nor a run that does not end.
    const int numbers[] = {SIGSEGV, SIGFPE, SIGBUS};
    int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(null_device, 0);
    for (int turn = 0; turn < 18; ++turn) {
        int number = numbers[turn % 3];
        int sender = turn / 3 % 3;
        bool at_handler = turn >= 9;
        SCOPED_TRACE(std::string(strsignal(number)) + " by " + SENDERS[sender] +
            (at_handler ? " at the first handler" : " at the start"));
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        Child child;
        child.start("eqroots", input[0], null_device, null_device, default_signals);
        close(input[0]);
        pid_t pid = child.pid();
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(wait_until(
            child, [&] { return child.is_program(); }, deadline_in(SEEN_LIMIT)))
            << "not seen to run eqroots";
        if (at_handler) {
            EXPECT_TRUE(wait_until(
                child, [&] { return catches(pid, number); }, deadline_in(SEEN_LIMIT)))
                << "not seen to catch the signal (/proc/<pid>/status)";
        }
        send_signal(pid, number, sender);
        EXPECT_TRUE(child.wait_for_end(deadline_in(std::chrono::seconds(5)))) << "the run did not end";
        EXPECT_EQ(child.signal(), number) << "ended with status " << child.status();
        close(input[1]);
    }
    close(null_device);
}
