// The loop demonstrations rangeloops, steploops and pairgrid, run end to
// end: the three loop forms on 16-bit counters, wrap-around included, and
// the end of the loops that run up to 32767.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The values from, from + step, ... up to to, each followed by a blank,
// counted in plain int so that nothing wraps.
std::string values(int from, int to, int step = 1)
{
    std::string text;
    for (int v = from; v <= to; v += step)
        text += std::to_string(v) + " ";
    return text;
}

const std::string CRLF = "\r\n";

// rangeloops writes the range three times and steploops twice.
std::string three_times(const std::string& sequence)
{
    return sequence + CRLF + sequence + CRLF + sequence;
}

std::string twice(const std::string& sequence)
{
    return sequence + CRLF + sequence;
}

struct Case {
    const char* program;
    std::string input;
    std::string output;  // the whole of standard output
    size_t bytes = 0;    // its size where it is known on its own, else 0
};

const Case CASES[] = {
    // rangeloops: condition-first, counted, condition-last.
    {"rangeloops", "1 3\n", "1 2 3 \r\n1 2 3 \r\n1 2 3 ", 22},
    {"rangeloops", "3 3\n", "3 \r\n3 \r\n3 ", 10},
    {"rangeloops", "-2 0\n", three_times("-2 -1 0 "), 28},
    {"rangeloops", "5 3\n", "\r\n\r\n5 ", 6},
    {"rangeloops", "0 0\n", "0 \r\n0 \r\n0 ", 10},
    {"rangeloops", "", "0 \r\n0 \r\n0 ", 10},
    {"rangeloops", "5", "\r\n\r\n5 ", 6},
    {"rangeloops", "1\n3 9\n", three_times("1 2 3 "), 22},
    {"rangeloops", "70000 70002\n", three_times("4464 4465 4466 "), 49},
    {"rangeloops", "-32768 -32768\n", three_times("-32768 "), 25},
    {"rangeloops", "32766 32766\n", three_times("32766 "), 22},
    {"rangeloops", "32767 -32768\n", "\r\n\r\n32767 -32768 ", 17},
    {"rangeloops", "32767 0\n", "\r\n\r\n32767 " + values(-32768, 0), 218282},
    {"rangeloops", "-32768 32766\n", three_times(values(-32768, 32766))},
    // b = 32767: each loop ends with the pass that writes 32767.
    {"rangeloops", "32767 32767\n", three_times("32767 "), 22},
    {"rangeloops", "32765 32767\n", three_times("32765 32766 32767 ")},
    {"rangeloops", "32767 98303\n", three_times("32767 "), 22},
    {"rangeloops", "-32768 32767\n", three_times(values(-32768, 32767))},

    // steploops: condition-first, condition-last, from the odd start.
    {"steploops", "1 10\n", twice("1 3 5 7 9 "), 22},
    {"steploops", "2 9\n", twice("3 5 7 9 "), 18},
    {"steploops", "-4 3\n", twice("-3 -1 1 3 "), 22},
    {"steploops", "-3 3\n", twice("-3 -1 1 3 "), 22},
    {"steploops", "5 5\n", twice("5 "), 6},
    {"steploops", "-1 -1\n", twice("-1 "), 8},
    {"steploops", "4 4\n", "\r\n5 ", 4},
    {"steploops", "-2 -2\n", "\r\n-1 ", 5},
    {"steploops", "10 5\n", "\r\n11 ", 5},
    {"steploops", "0 0\n", "\r\n1 ", 4},
    {"steploops", "", "\r\n1 ", 4},
    {"steploops", "32766 -32768\n", "\r\n32767 ", 8},
    {"steploops", "32766 0\n", "\r\n32767 " + values(-32767, -1, 2), 109141},
    {"steploops", "32767 32766\n", "\r\n32767 " + values(-32767, 32765, 2)},
    {"steploops", "-32768 32766\n", twice(values(-32767, 32765, 2))},
    // b = 32767: each loop ends with the pass that writes 32767.
    {"steploops", "32766 32767\n", twice("32767 "), 14},
    {"steploops", "32764 32767\n", twice("32765 32767 ")},
    {"steploops", "-32768 32767\n", twice(values(-32767, 32767, 2))},

    // pairgrid: counted grid, empty line, condition-first grid.
    {"pairgrid", "1 2\n", "11 12 \r\n21 22 \r\n\r\n11 12 \r\n21 22 \r\n", 34},
    {"pairgrid", "0 2\n", "0 1 2 \r\n10 11 12 \r\n20 21 22 \r\n\r\n0 1 2 \r\n10 11 12 \r\n20 21 22 \r\n", 62},
    {"pairgrid", "-1 0\n", "-11 -10 \r\n-1 0 \r\n\r\n-11 -10 \r\n-1 0 \r\n", 36},
    {"pairgrid", "8 12\n",
        "88 89 90 91 92 \r\n98 99 100 101 102 \r\n108 109 110 111 112 \r\n"
        "118 119 120 121 122 \r\n128 129 130 131 132 \r\n\r\n"
        "88 89 90 91 92 \r\n98 99 100 101 102 \r\n108 109 110 111 112 \r\n"
        "118 119 120 121 122 \r\n128 129 130 131 132 \r\n",
        208},
    {"pairgrid", "3 3\n", "33 \r\n\r\n33 \r\n", 12},
    {"pairgrid", "0 0\n", "0 \r\n\r\n0 \r\n", 10},
    {"pairgrid", "", "0 \r\n\r\n0 \r\n", 10},
    {"pairgrid", "2 1\n", "\r\n", 2},
    {"pairgrid", "32767 -32768\n", "\r\n", 2},
    {"pairgrid", "3277 3277\n", "-29489 \r\n\r\n-29489 \r\n", 20},
    {"pairgrid", "-3277 -3277\n", "29489 \r\n\r\n29489 \r\n", 18},
    {"pairgrid", "70001 70002\n", "-16421 -16420 \r\n-16411 -16410 \r\n\r\n-16421 -16420 \r\n-16411 -16410 \r\n"},
    // b = 32767: 327660 + 32766 = 360426 keeps its low 16 bits, 32746.
    {"pairgrid", "32767 32767\n", "32757 \r\n\r\n32757 \r\n"},
    {"pairgrid", "32766 32767\n", "32746 32747 \r\n32756 32757 \r\n\r\n32746 32747 \r\n32756 32757 \r\n"},
};

}  // namespace

TEST(Loops, OutputsOfTheTables)
{
    for (const Case& c : CASES) {
        Outcome run = expect_output(c.program, c.input, c.output);
        if (c.bytes != 0) {
            EXPECT_EQ(run.out.size(), c.bytes) << c.program << " <" << c.input << ">";
        }
    }
}
