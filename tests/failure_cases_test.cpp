// How the programs end at a console failure: one row per case, with the
// wiring of the standard streams, the failure number, the caller lines of
// its report and what standard output received first.

#include "run_program.hpp"

#include <gtest/gtest.h>

namespace {

struct FailureCase {
    const char* program;
    const char* input;
    Wiring wiring;
    int number;
    int callers;         // 1 for the main program, 2 for a procedure it called
    const char* output;  // standard output before the failure
};

const FailureCase CASES[] = {
    // A malformed number read by the main program, before any output.
    {"addtwo", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"least2", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"least3", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"mirror3", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"digitsum3", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"sumsteps", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"digitkinds", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"parnjak", "12a 3\n", Wiring::pipes, 106, 1, ""},
    {"rangeloops", "x 3\n", Wiring::pipes, 106, 1, ""},
    {"rangeloops", "1 3a\n", Wiring::pipes, 106, 1, ""},
    {"steploops", "x 3\n", Wiring::pipes, 106, 1, ""},
    {"steploops", "1 3a\n", Wiring::pipes, 106, 1, ""},
    {"pairgrid", "x 3\n", Wiring::pipes, 106, 1, ""},
    {"pairgrid", "1 3a\n", Wiring::pipes, 106, 1, ""},
    {"primerange", "1 ten\n", Wiring::pipes, 106, 1, ""},
    {"boxframe", "3 4x\n", Wiring::pipes, 106, 1, ""},
    {"coilgrid", "3 4x\n", Wiring::pipes, 106, 1, ""},
    // Byte 127 is no blank: it belongs to the token it touches.
    {"addtwo",
        "\x7f"
        "5 3\n",
        Wiring::pipes, 106, 1, ""},
    {"addtwo", "2 \x7f\n", Wiring::pipes, 106, 1, ""},

    // The array programs prompt first. The prompted reader is a procedure;
    // arraybasics reads its count in the main program and its elements in
    // a procedure.
    {"modalni", "12a\n", Wiring::pipes, 106, 2, "n = "},
    {"modalni", "3\n1 2.5 3\n", Wiring::pipes, 106, 2, "n = "},
    {"runnerup", "x\n", Wiring::pipes, 106, 2, "n = "},
    {"runnerup", "2\n7\n9x\n", Wiring::pipes, 106, 2, "n = "},
    {"repeatcheck", "1.5\n", Wiring::pipes, 106, 2, "n = "},
    {"repeatcheck", "2\n- 1\n", Wiring::pipes, 106, 2, "n = "},
    {"evencount", "n\n", Wiring::pipes, 106, 2, "n = "},
    {"evencount", "3\n1 2 $\n", Wiring::pipes, 106, 2, "n = "},
    {"arraybasics", "12a\n", Wiring::pipes, 106, 1, "n = "},
    {"arraybasics", "2\n1 2x\n", Wiring::pipes, 106, 2, "n = "},

    // A standard output that takes nothing: the first write fails, in the
    // routine that makes it (boxframe's first line is written by HLINE,
    // coilgrid's grid by STAMPA_MATRICE).
    {"alive", "", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"addtwo", "2 3\n", Wiring::stdout_full, 101, 1, ""},
    {"addtwo", "2 3\n", Wiring::stdout_closed, 101, 1, ""},
    {"rangeloops", "1 3\n", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"steploops", "1 3\n", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"pairgrid", "1 3\n", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"primerange", "1 10\n", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"amicable", "", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"perfects", "", Wiring::stdout_closed_pipe, 101, 1, ""},
    {"boxframe", "3 4\n", Wiring::stdout_closed_pipe, 101, 2, ""},
    {"coilgrid", "3 4\n", Wiring::stdout_closed_pipe, 101, 2, ""},
    {"timestable", "", Wiring::stdout_closed_pipe, 101, 1, ""},
};

}  // namespace

TEST(FailureCases, EachEndsWithItsNumberAndItsReport)
{
    for (const FailureCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << "row " << &c - CASES + 1);
        expect_failure(c.program, c.input, c.wiring, c.number, c.callers, c.output);
    }
}
