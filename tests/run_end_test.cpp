// The end of a run over the real fault handlers and the fake system calls:
// a processor fault in END_PROGRAM's work ends the run by its signal, with
// no report of its own and no second end. Each case runs in a child process
// of its own (a death test), which the fault ends.
//
// The file has its own main, so that the layer's process entry, which lives
// beside the fault handlers, is not linked.

#include "console_text.hpp"
#include "fake_platform.hpp"
#include "faults.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The last statements of a main program: an unfinished write, then a read
// of "x" as an integer, which is a console failure (106).
void write_then_fail_to_read()
{
    WRITE_TEXT(OUTPUT, 0, "abc");
    CHECK_IO();
    READ_INTEGER();
    CHECK_IO();
}

struct EndCase {
    const char* name;
    int faulting_handle;  // the first write to it faults
    const char* errors;   // what the writes offered, as a pattern
};

// The report has no caller lines: the fake run has no main program's
// stack to walk.
const EndCase CASES[] = {
    {"InTheConsoleReport", 2, "^$"},
    {"InTheOutputAfterTheReport", 1, "^Runtime error 106 at \\$[0-9A-F]{16}\r\n  \\$[0-9A-F]{16}\r\n\r\n$"},
};

}  // namespace

TEST(RunEnd, FaultInItsWorkEndsTheRunByTheSignal)
{
    for (const EndCase& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                fake::reset({{"x\n"}});
                fake::faulting_handle = c.faulting_handle;
                fake::echo_writes = true;
                install_fault_handlers(0, 0);
                write_then_fail_to_read();
            },
            testing::KilledBySignal(SIGSEGV), c.errors);
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
