// The array programs, run end to end: the prompted reader, what each
// program computes, and how a count above the capacity, an element without
// a counter and an unwritable prompt end a run.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* program;
    std::string input;
    std::string output;  // the whole of standard output
};

// The elements from..to, blank-separated, on one line.
std::string range_line(int from, int to)
{
    std::string line;
    for (int v = from; v <= to; ++v)
        line += std::to_string(v) + (v < to ? " " : "\n");
    return line;
}

const Case CASES[] = {
    // The reader: the rest of the count's line is dropped, elements are
    // read across lines, the surplus stays unread, the count and the
    // elements keep their low 16 bits, the integer forms apply, and
    // elements that the input does not give are 0.
    {"runnerup", "3 1 2 3\n4 5 6\n", "n = Drugi najveci: 5\r\n"},
    {"runnerup", "2\n7\n8\n", "n = Drugi najveci: 7\r\n"},
    {"runnerup", "2\n4 10 99\n", "n = Drugi najveci: 4\r\n"},
    {"runnerup", "65539\n5 1 2\n", "n = Drugi najveci: 2\r\n"},
    {"runnerup", "2\n-32769 40000\n", "n = Drugi najveci: -25536\r\n"},
    {"evencount", "65536\n2 4\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "40000\n2 4\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "+7\n1 2 3 4 5 6 7\n", "n = Broj parnih je: 3\r\n"},
    {"evencount", "$10\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2 2\n", "n = Broj parnih je: 1\r\n"},
    {"evencount", "", "n = Broj parnih je: 0\r\n"},

    {"modalni", "5\n1 2 2 3 3\n", "n = Modalni element je: 3\r\n"},
    {"modalni", "3\n7 9 7\n", "n = Modalni element je: 7\r\n"},
    {"modalni", "6\n9 9 9 4 4 4\n", "n = Modalni element je: 9\r\n"},
    {"modalni", "4\n5 6 7 8\n", "n = Modalni element je: 8\r\n"},
    {"modalni", "1\n42\n", "n = Modalni element je: 42\r\n"},
    {"modalni", "3\n10000 1 10000\n", "n = Modalni element je: 10000\r\n"},
    {"modalni", "2\n1 10000\n", "n = Modalni element je: 10000\r\n"},
    {"modalni", "3\n0 0 5\n", "n = Modalni element je: 5\r\n"},
    {"modalni", "2\n0 0\n", "n = Modalni element je: 10000\r\n"},
    {"modalni", "0\n", "n = Modalni element je: 10000\r\n"},
    {"modalni", "-4\n", "n = Modalni element je: 10000\r\n"},
    {"modalni", "50\n" + range_line(1, 49) + "1\n", "n = Modalni element je: 1\r\n"},

    {"runnerup", "4\n7 9 3 9\n", "n = Drugi najveci: 9\r\n"},
    {"runnerup", "5\n3 9 9 1 4\n", "n = Drugi najveci: 9\r\n"},
    {"runnerup", "5\n1 8 3 6 2\n", "n = Drugi najveci: 6\r\n"},
    {"runnerup", "3\n5 5 3\n", "n = Drugi najveci: 5\r\n"},
    {"runnerup", "3\n3 5 5\n", "n = Drugi najveci: 5\r\n"},
    {"runnerup", "3\n-5 -2 -9\n", "n = Drugi najveci: -5\r\n"},
    {"runnerup", "2\n4 10\n", "n = Drugi najveci: 4\r\n"},
    {"runnerup", "2\n10 4\n", "n = Drugi najveci: 4\r\n"},
    {"runnerup", "2\n-32768 -32768\n", "n = Drugi najveci: -32768\r\n"},
    {"runnerup", "3\n-32768 32767 0\n", "n = Drugi najveci: 0\r\n"},
    {"runnerup", "1\n7\n", "n = Drugi najveci: 0\r\n"},
    {"runnerup", "1\n-7\n", "n = Drugi najveci: -7\r\n"},
    {"runnerup", "0\n", "n = Drugi najveci: 0\r\n"},
    {"runnerup", "-3\n", "n = Drugi najveci: 0\r\n"},
    {"runnerup", "3\n65535 1 2\n", "n = Drugi najveci: 1\r\n"},
    {"runnerup", "3\n5", "n = Drugi najveci: 0\r\n"},
    {"runnerup", "50\n" + range_line(1, 50), "n = Drugi najveci: 49\r\n"},

    {"repeatcheck", "4\n1 2 3 1\n", "n = Ima duplikata\r\n"},
    {"repeatcheck", "5\n2 7 1 8 7\n", "n = Ima duplikata\r\n"},
    {"repeatcheck", "2\n4 4\n", "n = Ima duplikata\r\n"},
    {"repeatcheck", "3\n5 6 7\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "2\n0 5\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "1\n9\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "0\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "-5\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "-32767\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "-32768\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "32768\n", "n = Nema duplikata\r\n"},
    {"repeatcheck", "2\n-1 65535\n", "n = Ima duplikata\r\n"},
    {"repeatcheck", "3\n5", "n = Ima duplikata\r\n"},
    {"repeatcheck", "50\n" + range_line(1, 50), "n = Nema duplikata\r\n"},
    {"repeatcheck", "50\n" + range_line(1, 49) + "49\n", "n = Ima duplikata\r\n"},

    {"evencount", "5\n1 2 -4 0 -3\n", "n = Broj parnih je: 3\r\n"},
    {"evencount", "3\n7 9 11\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "1\n3\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "1\n-32768\n", "n = Broj parnih je: 1\r\n"},
    {"evencount", "2\n65535 65536\n", "n = Broj parnih je: 1\r\n"},
    {"evencount", "0\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "-2\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "-32768\n", "n = Broj parnih je: 0\r\n"},
    {"evencount", "3\n5", "n = Broj parnih je: 2\r\n"},
    {"evencount", "50\n" + range_line(1, 50), "n = Broj parnih je: 25\r\n"},

    {"arraybasics", "3\n3 -1 2\n", "n = 3 -1 2 \r\nMin: -1\r\nMax: 3\r\n9 1 4 \r\n1 4 9 \r\n4 9 1 \r\n9 1 4 \r\n"},
    {"arraybasics", "1\n7\n", "n = 7 \r\nMin: 7\r\nMax: 7\r\n49 \r\n49 \r\n49 \r\n49 \r\n"},
    {"arraybasics", "0\n", "n = \r\nMin: 0\r\nMax: 0\r\n\r\n\r\n\r\n\r\n"},
    {"arraybasics", "-3\n5 6 7\n", "n = \r\nMin: 0\r\nMax: 0\r\n\r\n\r\n\r\n\r\n"},
    {"arraybasics", "", "n = \r\nMin: 0\r\nMax: 0\r\n\r\n\r\n\r\n\r\n"},
    {"arraybasics", "-32768\n", "n = \r\nMin: 0\r\nMax: 0\r\n\r\n\r\n\r\n\r\n"},
    {"arraybasics", "2\n200 3\n",
        "n = 200 3 \r\nMin: 3\r\nMax: 200\r\n-25536 9 \r\n9 -25536 \r\n-25536 9 \r\n9 -25536 \r\n"},
    {"arraybasics", "2\n5 -5\n", "n = 5 -5 \r\nMin: -5\r\nMax: 5\r\n25 25 \r\n25 25 \r\n25 25 \r\n25 25 \r\n"},
    {"arraybasics", "4\n1 2 3 4\n",
        "n = 1 2 3 4 \r\nMin: 1\r\nMax: 4\r\n1 4 9 16 \r\n4 9 16 1 \r\n9 16 1 4 \r\n16 1 4 9 \r\n"},
    {"arraybasics", "3 7 7 7\n4 5 6\n",
        "n = 4 5 6 \r\nMin: 4\r\nMax: 6\r\n16 25 36 \r\n25 36 16 \r\n36 16 25 \r\n16 25 36 \r\n"},
    {"arraybasics", "65538\n3 4\n", "n = 3 4 \r\nMin: 3\r\nMax: 4\r\n9 16 \r\n16 9 \r\n9 16 \r\n16 9 \r\n"},
    {"arraybasics", "3\n182\n40000 -32768\n",
        "n = 182 -25536 -32768 \r\nMin: -32768\r\nMax: 182\r\n"
        "-32412 4096 0 \r\n4096 0 -32412 \r\n0 -32412 4096 \r\n-32412 4096 0 \r\n"},
    {"arraybasics", "3\n181 255 300\n",
        "n = 181 255 300 \r\nMin: 181\r\nMax: 300\r\n"
        "32761 -511 24464 \r\n-511 24464 32761 \r\n24464 32761 -511 \r\n32761 -511 24464 \r\n"},
    {"arraybasics", "3\n5", "n = 5 0 0 \r\nMin: 0\r\nMax: 5\r\n25 0 0 \r\n0 0 25 \r\n0 25 0 \r\n25 0 0 \r\n"},
};

}  // namespace

TEST(Arrays, OutputsOfTheTables)
{
    for (const Case& c : CASES)
        expect_output(c.program, c.input, c.output);
}

TEST(Arrays, ArrayBasicsFillsAllHundredPlaces)
{
    std::string squares[3];  // the squares of 1..100 rotated by 0, 1 and 3 places
    const int shifts[3] = {0, 1, 3};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 100; ++i) {
            int v = (i + shifts[k]) % 100 + 1;
            squares[k] += std::to_string(v * v) + " ";
        }

    Outcome run = run_program("arraybasics", "100\n" + range_line(1, 100));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::string read = range_line(1, 100);
    read.back() = ' ';
    std::string head = "n = " + read + "\r\nMin: 1\r\nMax: 100\r\n" + squares[0] + "\r\n" + squares[1] + "\r\n";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_EQ(run.out.size(), head.size() + 2 * (squares[0].size() + 2));
    EXPECT_TRUE(run.out.ends_with("\r\n" + squares[2] + "\r\n"));
}

// The count is checked right after its read statement: the malformed
// element after it is never reached, and only the prompt is written.
TEST(Arrays, CountAboveTheCapacityEndsWith201BeforeAnyElement)
{
    struct Over {
        const char* program;
        const char* count;
        int callers;
    };
    const Over cases[] = {
        {"modalni", "51", 2},
        {"runnerup", "51", 2},
        {"repeatcheck", "51", 2},
        {"evencount", "32767", 2},
        {"runnerup", "65587", 2},
        {"arraybasics", "101", 1},
        {"arraybasics", "32767", 1},
        {"arraybasics", "65637", 1},
    };
    for (const Over& c : cases)
        expect_failure(c.program, std::string(c.count) + "\n1 2 x\n", Wiring::pipes, 201, c.callers, "n = ");
}

// The label is already in the output buffer when the element is met, and is
// written out as the run ends.
TEST(Arrays, ModalniElementWithoutACounterEndsWith201)
{
    for (const char* input : {"3\n1 -1 2\n", "2\n5 10001\n", "1\n-32768\n"})
        expect_failure("modalni", input, Wiring::pipes, 201, 2, "n = Modalni element je: ");
}

// The prompt is written out by its own statement, before the count is read:
// a standard output that takes nothing fails there, not at the malformed
// count after it.
TEST(Arrays, PromptIsWrittenOutBeforeTheCountIsRead)
{
    for (const char* program : {"modalni", "runnerup", "repeatcheck", "evencount", "arraybasics"}) {
        int callers = std::string(program) == "arraybasics" ? 1 : 2;
        expect_failure(program, "x\n", Wiring::stdout_closed_pipe, 101, callers);
    }
}
