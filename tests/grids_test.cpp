// The character grids: boxframe, timestable and coilgrid, run end to end,
// and coilgrid's fill from other starts through its test build
// coilgrid_probe, which reads the start row, start column and start
// direction before the counts.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* program;
    std::string input;
    std::string output;  // the whole of standard output
};

std::string times(int count, const std::string& text)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// A grid of values below 1000, every one in three columns, with its rows
// and columns swapped.
std::string transposed(const std::string& text)
{
    std::vector<std::string> rows = split_lines(text);
    std::string result;
    for (size_t column = 0; column < rows[0].size(); column += 3) {
        for (const std::string& row : rows)
            result += row.substr(column, 3);
        result += "\r\n";
    }
    return result;
}

void expect_runs(const Case& c)
{
    Outcome run = run_program(c.program, c.input);
    EXPECT_EQ(run.out, c.output) << c.program << " <" << c.input << ">";
    EXPECT_EQ(run.err, "") << c.program << " <" << c.input << ">";
    EXPECT_EQ(run.status, 0) << c.program << " <" << c.input << ">";
}

const std::string TEN_BY_TEN = "  1  2  3  4  5  6  7  8  9 10\r\n"
                               " 36 37 38 39 40 41 42 43 44 11\r\n"
                               " 35 64 65 66 67 68 69 70 45 12\r\n"
                               " 34 63 84 85 86 87 88 71 46 13\r\n"
                               " 33 62 83 96 97 98 89 72 47 14\r\n"
                               " 32 61 82 95100 99 90 73 48 15\r\n"
                               " 31 60 81 94 93 92 91 74 49 16\r\n"
                               " 30 59 80 79 78 77 76 75 50 17\r\n"
                               " 29 58 57 56 55 54 53 52 51 18\r\n"
                               " 28 27 26 25 24 23 22 21 20 19\r\n";

}  // namespace

TEST(Boxframe, Pictures)
{
    const std::string five = "*****\r\n";
    const Case cases[] = {
        {"boxframe", "5 3\n", "*****\r\n*   *\r\n*****\r\n"},
        {"boxframe", "3 4\n", "***\r\n* *\r\n* *\r\n***\r\n"},
        // The side line keeps its two asterisks when the top line is
        // narrower or empty.
        {"boxframe", "1 3\n", "*\r\n**\r\n*\r\n"},
        {"boxframe", "2 3\n", "**\r\n**\r\n**\r\n"},
        {"boxframe", "0 3\n", "\r\n**\r\n\r\n"},
        {"boxframe", "-32766 3\n", "\r\n**\r\n\r\n"},
        // Heights up to 2, down to -32766, give no side line.
        {"boxframe", "5 2\n", five + five},
        {"boxframe", "5 1\n", five + five},
        {"boxframe", "5 0\n", five + five},
        {"boxframe", "5 -7\n", five + five},
        {"boxframe", "5 -32766\n", five + five},
        {"boxframe", "65541 3\n", "*****\r\n*   *\r\n*****\r\n"},
        {"boxframe", "", "\r\n\r\n"},
        {"boxframe", "4 3 x y\n9 9\n", "****\r\n*  *\r\n****\r\n"},
        {"boxframe", "4\n3 x\n9\n", "****\r\n*  *\r\n****\r\n"},
    };
    for (const Case& c : cases)
        expect_runs(c);
}

TEST(Boxframe, BoundsBelowMinus32766WrapToTheLongestLoops)
{
    const Case cases[] = {
        {"boxframe", "3 -32767\n", "***\r\n" + times(32767, "* *\r\n") + "***\r\n"},
        {"boxframe", "3 -32768\n", "***\r\n" + times(32766, "* *\r\n") + "***\r\n"},
        {"boxframe", "-32767 3\n", "\r\n*" + std::string(32767, ' ') + "*\r\n\r\n"},
        {"boxframe", "-32768 3\n", "\r\n*" + std::string(32766, ' ') + "*\r\n\r\n"},
    };
    for (const Case& c : cases) {
        Outcome run = run_program(c.program, c.input);
        EXPECT_EQ(run.out.size(), c.output.size()) << c.input;
        EXPECT_TRUE(run.out == c.output) << c.input;
        EXPECT_EQ(run.status, 0) << c.input;
    }
}

TEST(Timestable, TwelveLinesOf43CharactersWhateverTheInput)
{
    const std::string table = "* |   1   2   3   4   5   6   7   8   9  10\r\n"
                              "-------------------------------------------\r\n"
                              " 1|   1   2   3   4   5   6   7   8   9  10\r\n"
                              " 2|   2   4   6   8  10  12  14  16  18  20\r\n"
                              " 3|   3   6   9  12  15  18  21  24  27  30\r\n"
                              " 4|   4   8  12  16  20  24  28  32  36  40\r\n"
                              " 5|   5  10  15  20  25  30  35  40  45  50\r\n"
                              " 6|   6  12  18  24  30  36  42  48  54  60\r\n"
                              " 7|   7  14  21  28  35  42  49  56  63  70\r\n"
                              " 8|   8  16  24  32  40  48  56  64  72  80\r\n"
                              " 9|   9  18  27  36  45  54  63  72  81  90\r\n"
                              "10|  10  20  30  40  50  60  70  80  90 100\r\n";
    ASSERT_EQ(table.size(), 540u);
    expect_runs({"timestable", "", table});
    expect_runs({"timestable", "x 3\n", table});
}

TEST(Coilgrid, Grids)
{
    const Case cases[] = {
        {"coilgrid", "3 4\n", "  1  2  3  4\r\n 10 11 12  5\r\n  9  8  7  6\r\n"},
        {"coilgrid", "4 3\n", "  1  2  3\r\n 10 11  4\r\n  9 12  5\r\n  8  7  6\r\n"},
        {"coilgrid", "2 2\n", "  1  2\r\n  4  3\r\n"},
        {"coilgrid", "1 5\n", "  1  2  3  4  5\r\n"},
        {"coilgrid", "5\n1\n", "  1\r\n  2\r\n  3\r\n  4\r\n  5\r\n"},
        {"coilgrid", "1 1\n", "  1\r\n"},
        {"coilgrid", "10 10\n", TEN_BY_TEN},
        {"coilgrid", "65539 4 x\n", "  1  2  3  4\r\n 10 11 12  5\r\n  9  8  7  6\r\n"},
        // Counts below 1: nothing is filled; m >= 1 rows are still ended.
        {"coilgrid", "0 5\n", ""},
        {"coilgrid", "4 0\n", "\r\n\r\n\r\n\r\n"},
        {"coilgrid", "4 -3\n", "\r\n\r\n\r\n\r\n"},
        {"coilgrid", "-3 3\n", ""},
        {"coilgrid", "", ""},
        // Two negative counts: m * n is positive, but the fill ends at once.
        {"coilgrid", "-3 -4\n", ""},
        {"coilgrid", "-32768 -32768\n", ""},
        // A count above 50 with the other below 1 reads no cell.
        {"coilgrid", "60 0\n", times(60, "\r\n")},
        {"coilgrid", "0 60\n", ""},
    };
    for (const Case& c : cases)
        expect_runs(c);
}

TEST(Coilgrid, FiftyByFiftyRowsWidenWithFourDigitValues)
{
    Outcome run = run_program("coilgrid", "50 50\n");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> rows = split_lines(run.out);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(run.out.size(), 9101u);
    for (int i = 1; i <= 50; ++i) {
        size_t length = i <= 6 || i >= 46 ? 150 : i == 45 ? 169 : 189;
        EXPECT_EQ(rows[i - 1].size(), length) << "row " << i;
    }
    std::string first, last;
    for (int j = 1; j <= 50; ++j) {
        std::string one = std::to_string(j), other = std::to_string(149 - j);
        first += std::string(3 - one.size(), ' ') + one;
        last += std::string(3 - other.size(), ' ') + other;
    }
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[49], last);
    EXPECT_NE(rows[25].find("249525002499"), std::string::npos) << rows[25];
}

TEST(Coilgrid, CountsAboveFiftyEndWith201BeforeAnyOutput)
{
    for (const char* input : {"51 1\n", "1 51\n", "51 51\n", "32767 50\n"}) {
        Outcome run = run_program("coilgrid", input);
        EXPECT_EQ(run.out, "") << input;
        EXPECT_EQ(masked(run.err), report(201, 2)) << input << run.err;
        EXPECT_EQ(run.status, 201) << input;
    }
    Outcome probe = run_program("coilgrid_probe", "1 1 1 50 51\n");
    EXPECT_EQ(masked(probe.err), report(201, 2)) << probe.err;
    EXPECT_EQ(probe.status, 201);
}

TEST(CoilgridFill, AnyDirectionBut2AtTheTopLeftGivesTheClockwiseGrid)
{
    for (const char* counts : {"1 1", "1 5", "5 1", "3 4", "4 3", "50 50", "50 49", "49 50"}) {
        Outcome clockwise = run_program("coilgrid", std::string(counts) + "\n");
        for (const char* direction : {"3", "4", "0", "32767"}) {
            std::string input = std::string("1 1 ") + direction + " " + counts + "\n";
            expect_runs({"coilgrid_probe", input, clockwise.out});
        }
    }
}

TEST(CoilgridFill, DirectionDownGivesTheTransposeOfTheSwappedCounts)
{
    const std::pair<const char*, const char*> counts[] = {
        {"3 4", "4 3"},
        {"1 5", "5 1"},
        {"5 1", "1 5"},
        {"10 10", "10 10"},
        {"20 49", "49 20"},
        {"49 20", "20 49"},
        {"1 50", "50 1"},
        {"31 31", "31 31"},
    };
    for (const auto& [mn, nm] : counts) {
        Outcome swapped = run_program("coilgrid", std::string(nm) + "\n");
        expect_runs({"coilgrid_probe", std::string("1 1 2 ") + mn + "\n", transposed(swapped.out)});
    }
}

TEST(CoilgridFill, UnreachableCellsStayMarkedFree)
{
    const Case cases[] = {
        {"coilgrid_probe", "1 2 1 1 3\n", " -1  1  2\r\n"},
        {"coilgrid_probe", "1 2 2 2 3\n", "  4  1 -1\r\n  3  2 -1\r\n"},
        // Starts inside that still reach every cell.
        {"coilgrid_probe", "2 2 1 3 3\n", "  7  8  9\r\n  6  1  2\r\n  5  4  3\r\n"},
        {"coilgrid_probe", "2 1 1 2 3\n", "  6  5  4\r\n  1  2  3\r\n"},
    };
    for (const Case& c : cases)
        expect_runs(c);
}

TEST(CoilgridFill, StartOutsideTheGridFillsNothing)
{
    const std::string marked = " -1 -1 -1\r\n -1 -1 -1\r\n";
    const Case cases[] = {
        {"coilgrid_probe", "0 1 1 2 3\n", marked},
        {"coilgrid_probe", "3 1 1 2 3\n", marked},
        {"coilgrid_probe", "1 0 1 2 3\n", marked},
        {"coilgrid_probe", "1 4 4 2 3\n", marked},
        {"coilgrid_probe", "-32768 32767 3 2 3\n", marked},
        {"coilgrid_probe", "50 51 1 50 50\n", times(50, times(50, " -1") + "\r\n")},
    };
    for (const Case& c : cases)
        expect_runs(c);
}

TEST(Grids, FailuresAreReportedFromTheRoutineThatMetThem)
{
    for (const char* program : {"boxframe", "coilgrid"}) {
        Outcome run = run_program(program, "3 4x\n");
        EXPECT_EQ(run.out, "") << program;
        EXPECT_EQ(masked(run.err), report(106, 1)) << program << run.err;
        EXPECT_EQ(run.status, 106) << program;
    }

    // The first write of boxframe is in HLINE and of coilgrid in
    // STAMPA_MATRICE; timestable writes from its main program.
    const std::pair<const char*, int> writers[] = {{"boxframe", 2}, {"coilgrid", 2}, {"timestable", 1}};
    for (const auto& [program, callers] : writers) {
        Outcome run = run_program(program, "3 4\n", Wiring::stdout_closed_pipe);
        EXPECT_EQ(masked(run.err), report(101, callers)) << program << run.err;
        EXPECT_EQ(run.status, 101) << program;
    }
}
