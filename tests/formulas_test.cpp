// The real-number formulas, run end to end: outputs, console failures on
// standard error, processor faults on standard output.

#include "run_program.hpp"

#include <gtest/gtest.h>

namespace {

// One row per run. A failure of 0 marks a run that must end normally with exactly this output; any
// other value is the status the run must end with, and then output is not compared.
struct Case {
    const char* program;
    std::string input;
    std::string output;  // the whole standard output of a normal run
    int failure = 0;     // or the failure number
};

// The whole of eqroots' output when the discriminant is negative, as for "1 0 1": b*b - 4*a*c = 0
// - 4 = -4. Each expected line ends in CR LF.
const std::string MESSAGE = "Jednacina nema realnih rjesenja\r\n";
// sidecheck's two verdicts. "3 4 5" gives YES, while "1 2 3" gives NO because 1 + 2 only equals 3.
const std::string YES = "Trougao postoji\r\n";
const std::string NO = "Trougao NE postoji\r\n";

// The eqroots rows with a = 0 show which fault the root formula meets. "0 0 0" divides 0 by 0 and
// gives 207, while "0 -2 3" divides a nonzero value by 0 and gives 208. "1 2\n" still yields the
// roots 0 and -2 of x*x + 2x, but "1 2" with no line end fails with 106.
const Case CASES[] = {
    {"eqroots", "1 -3 2\n", " 2.00 1.00\r\n"},
    {"eqroots", "1 2 1\n", "-1.00\r\n"},
    {"eqroots", "1 0 1\n", MESSAGE},
    {"eqroots", "2 5 -3\n", " 0.50-3.00\r\n"},
    {"eqroots", "-1 3 4\n", "-1.00 4.00\r\n"},
    {"eqroots", "1 0 0\n", "-0.00\r\n"},
    {"eqroots", "-1 0 0\n", " 0.00\r\n"},
    {"eqroots", "1 -0 0\n", " 0.00\r\n"},
    {"eqroots", "1 0 -2\n", " 1.41-1.41\r\n"},
    {"eqroots", "1 -1 -1\n", " 1.62-0.62\r\n"},
    {"eqroots", "1 -200 1\n", "199.99 0.01\r\n"},
    {"eqroots", "1 1 -10000\n", "99.50-100.50\r\n"},
    {"eqroots", "1 0.2 0.01\n", "-0.10-0.10\r\n"},
    {"eqroots", "1 0.6 0.09\n", "-0.30\r\n"},
    {"eqroots", "1 2\n", " 0.00-2.00\r\n"},
    {"eqroots", "1 Inf Inf\n", " -Inf\r\n"},
    {"eqroots", "1 1 -Inf\n", " +Inf -Inf\r\n"},
    {"eqroots", "Inf 1 1\n", MESSAGE},
    {"eqroots", "1E-300 1 1E-300\n", " 0.00-1.0E+300\r\n"},
    {"eqroots", "1\n2\n3 4\n", MESSAGE},
    {"eqroots", "1 2", "", 106},
    {"eqroots", "1 2 x\n", "", 106},
    {"eqroots", "0 0 0\n", "", 207},
    {"eqroots", "0 -2 3\n", "", 208},
    {"eqroots", "0 2 3\n", "", 207},
    {"eqroots", "0 -Inf 1\n", "", 207},
    {"eqroots", "0 0 Inf\n", "", 207},
    {"eqroots", "1 Nan 1\n", "", 207},
    {"eqroots", "1 2E154 1\n", "", 205},
    {"eqroots", "1E-200 -1E150 0\n", "", 205},
    {"eqroots", "1 1E154 -2.5E307\n", "", 205},
    {"eqroots", "0 -1E-310 1\n", "", 208},  // a denormal operand came first
    {"eqroots", "0 1E200 Inf\n", "", 207},  // (4.0 × a) × c traps before b × b
    {"angleconv", "1\n", "57.30\r\n"},
    {"angleconv", "0.5\n", "28.65\r\n"},
    {"angleconv", "2\n", "114.59\r\n"},
    {"angleconv", "100\n", "5729.58\r\n"},
    {"angleconv", "3.141592653589793\n", "180.00\r\n"},
    {"angleconv", "1.5707963267948966\n", "90.00\r\n"},
    {"angleconv", "0.7853981633974483\n", "45.00\r\n"},
    {"angleconv", "-1\n", "-57.30\r\n"},
    {"angleconv", "0\n", "0.00\r\n"},
    {"angleconv", "-0\n", "-0.00\r\n"},
    {"angleconv", "0.001\n", "0.06\r\n"},
    {"angleconv", "-1e-10\n", "-0.00\r\n"},
    {"angleconv", "1 2\n", "57.30\r\n"},
    {"angleconv", "1e250\n", "57295779513082324" + std::string(235, '0') + ".00\r\n"},
    {"angleconv", "1.75e250\n", " 1.0E+252\r\n"},
    {"angleconv", "-1e250\n", "-5.7E+251\r\n"},
    {"angleconv", "9.98718408256842e305\n", " 5.7E+307\r\n"},
    {"angleconv", "9.987184082568422e305\n", "", 205},
    {"angleconv", "inf\n", "+Inf\r\n"},
    {"angleconv", "-inf\n", "-Inf\r\n"},
    {"angleconv", "nan\n", "Nan\r\n"},
    {"angleconv", "abc\n", "", 106},
    {"angleconv", "", "", 106},
    {"angleconv", "\n", "0.00\r\n"},
    {"sidecheck", "3 4 5\n", YES},
    {"sidecheck", "2 2 2\n", YES},
    {"sidecheck", "1 2 3\n", NO},
    {"sidecheck", "3 1 2\n", NO},
    {"sidecheck", "1 3 2\n", NO},
    {"sidecheck", "0 0 0\n", NO},
    {"sidecheck", "5 1 1\n", NO},
    {"sidecheck", "1 5 1\n", NO},
    {"sidecheck", "-1 2 2\n", NO},
    {"sidecheck", "0.1 0.2 0.3\n", YES},
    {"sidecheck", "1 1e16 1e16\n", NO},
    {"sidecheck", "1e-320 1e-320 1e-320\n", YES},
    {"sidecheck", "inf 1 1\n", NO},
    {"sidecheck", "inf inf inf\n", NO},
    {"sidecheck", "1 1e308 1e308\n", NO},
    {"sidecheck", "3 4\n5\n", YES},
    {"sidecheck", "3 4 5 6\n", YES},
    {"sidecheck", "1e308 1e308 1\n", "", 205},
    {"sidecheck", "nan 1 1\n", "", 207},
    {"sidecheck", "1 1 nan\n", "", 207},
    {"sidecheck", "inf -inf 1\n", "", 207},
    {"sidecheck", "1e308 1e308 nan\n", "", 205},
    {"sidecheck", "3 x 5\n", "", 106},
};

}  // namespace

// The rows are walked in order in one test, and each row picks its check by its failure field.
TEST(Formulas, OutputsAndFailures)
{
    for (const Case& c : CASES) {
        if (c.failure == 0) {
            // A normal run must match the row's standard output in full.
            expect_output(c.program, c.input, c.output);
        } else if (c.failure == 106) {
            // Failure 106 is the console failure, which goes to standard error. It is the only
            // failure number in the rows that is not a processor fault.
            expect_failure(c.program, c.input, Wiring::pipes, 106, 1);
        } else {
            // A processor fault in the main program: no back-trace line.
            expect_fault(c.program, c.input, Wiring::pipes, c.failure, 0);
        }
    }
}
