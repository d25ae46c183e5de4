// The integer calculators and the fixed-output programs alive and evensum,
// run end to end.

#include "run_program.hpp"

#include <gtest/gtest.h>

namespace {

// One row: the program to run, the bytes given on its standard input, and the exact standard
// output expected back, line ends included.
struct Case {
    const char* program;
    std::string input;
    std::string output;  // the whole of standard output
};

// The rows carry the arithmetic as worked cases: sums keep 16 bits (30000 + 30000 is -5536), a
// missing operand counts as 0, and $10 %11 gives 16 + 3 = 19. mirror3 and digitsum3 take the last
// digit, the tens digit and n / 100, so 1234 gives 400 + 30 + 12 = 442 and 4 + 3 + 12 = 19.
// sumsteps keeps 32 bits: 4294967306 becomes 10 and gives 1, while 2147483648 gives 0 like -100
// does.
const Case CASES[] = {
    {"addtwo", "2 3\n", "5\r\n"},
    {"addtwo", "-7 4\n", "-3\r\n"},
    {"addtwo", "30000 30000\n", "-5536\r\n"},
    {"addtwo", "32767 1\n", "-32768\r\n"},
    {"addtwo", "-32768 -1\n", "32767\r\n"},
    {"addtwo", "65535 1\n", "0\r\n"},
    {"addtwo", "1 2 3\n", "3\r\n"},
    {"addtwo", "5", "5\r\n"},
    {"addtwo", "2\n3\n", "5\r\n"},
    {"addtwo", "$10 %11\r\n", "19\r\n"},
    {"addtwo", "", "0\r\n"},
    {"least2", "3 5\n", "3\r\n"},
    {"least2", "5 3\n", "3\r\n"},
    {"least2", "4 4\n", "4\r\n"},
    {"least2", "40000 1\n", "-25536\r\n"},
    {"least3", "3 1 2\n", "1\r\n"},
    {"least3", "1 2 3\n", "1\r\n"},
    {"least3", "2 2 1\n", "1\r\n"},
    {"least3", "5 5 5\n", "5\r\n"},
    {"least3", "-3 0 -3\n", "-3\r\n"},
    {"least3", "2 3 1\n", "1\r\n"},
    {"least3", "3 2 4\n", "2\r\n"},
    {"least3", "1 3 2\n", "1\r\n"},
    {"least3", "2 1 3\n", "1\r\n"},
    {"least3", "3 2 1\n", "1\r\n"},
    {"mirror3", "123\n", "321\r\n"},
    {"mirror3", "100\n", "1\r\n"},
    {"mirror3", "120\n", "21\r\n"},
    {"mirror3", "1234\n", "442\r\n"},
    {"mirror3", "-123\n", "-321\r\n"},
    {"mirror3", "-5\n", "-500\r\n"},
    {"mirror3", "32767\n", "1087\r\n"},
    {"mirror3", "-32768\n", "-1187\r\n"},
    {"mirror3", "70000\n", "504\r\n"},
    {"mirror3", "123 456\n", "321\r\n"},
    {"digitsum3", "123\n", "6\r\n"},
    {"digitsum3", "909\n", "18\r\n"},
    {"digitsum3", "999\n", "27\r\n"},
    {"digitsum3", "1234\n", "19\r\n"},
    {"digitsum3", "-123\n", "-6\r\n"},
    {"digitsum3", "32767\n", "340\r\n"},
    {"digitsum3", "-32768\n", "-341\r\n"},
    {"digitsum3", "70000\n", "54\r\n"},
    {"digitsum3", "", "0\r\n"},
    {"sumsteps", "0\n", "0\r\n"},
    {"sumsteps", "9\n", "0\r\n"},
    {"sumsteps", "10\n", "1\r\n"},
    {"sumsteps", "19\n", "2\r\n"},
    {"sumsteps", "199\n", "3\r\n"},
    {"sumsteps", "999999999\n", "2\r\n"},
    {"sumsteps", "1999999999\n", "3\r\n"},
    {"sumsteps", "2147483647\n", "3\r\n"},
    {"sumsteps", "-100\n", "0\r\n"},
    {"sumsteps", "4294967306\n", "1\r\n"},
    {"sumsteps", "2147483648\n", "0\r\n"},
    {"digitkinds", "7\n", "1\r\n"},
    {"digitkinds", "9\n", "1\r\n"},
    {"digitkinds", "100\n", "2\r\n"},
    {"digitkinds", "1223\n", "3\r\n"},
    {"digitkinds", "12345\n", "5\r\n"},
    {"digitkinds", "32767\n", "4\r\n"},
    {"digitkinds", "0\n", "0\r\n"},
    {"digitkinds", "-5\n", "0\r\n"},
    {"digitkinds", "70000\n", "2\r\n"},
    {"digitkinds", "40000\n", "0\r\n"},
    {"digitkinds", "65537\n", "1\r\n"},
    {"parnjak", "5\n", "Jeste parnjak.\r\n"},
    {"parnjak", "1212121212\n", "Jeste parnjak.\r\n"},
    {"parnjak", "1122\n", "Jeste parnjak.\r\n"},
    {"parnjak", "0\n", "Jeste parnjak.\r\n"},
    {"parnjak", "-12345\n", "Jeste parnjak.\r\n"},
    {"parnjak", "3000000000\n", "Jeste parnjak.\r\n"},
    {"parnjak", "4294967297\n", "Jeste parnjak.\r\n"},
    {"parnjak", "1012\n", "Nije parnjak.\r\n"},
    {"parnjak", "123\n", "Nije parnjak.\r\n"},
    {"parnjak", "2147483647\n", "Nije parnjak.\r\n"},
    {"parnjak", "5 1223\n", "Jeste parnjak.\r\n"},
    {"parnjak", "", "Jeste parnjak.\r\n"},
    {"alive", "", "radi\r\n"},
    {"alive", "not a number\n", "radi\r\n"},
    {"evensum", "", "30\r\n"},
    {"evensum", "12a\n", "30\r\n"},
};

}  // namespace

// All rows run in one test through expect_output; the alive and evensum rows pair one fixed output
// with empty or non-numeric input, so those programs are expected not to depend on what they are
// given.
TEST(Calculators, OutputsOfTheTables)
{
    for (const Case& c : CASES)
        expect_output(c.program, c.input, c.output);
}
