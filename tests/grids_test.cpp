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

using Grid = std::vector<std::vector<int>>;

// The clockwise spiral of m rows and n columns, worked out ring by ring
// rather than by a walk: each ring's top row left to right, its right
// column down, its bottom row right to left and its left column up, each
// side only where the ring has one.
Grid spiral(int m, int n)
{
    Grid grid(m, std::vector<int>(n, 0));
    int k = 1;
    for (int top = 0, left = 0, bottom = m - 1, right = n - 1; top <= bottom && left <= right;
         ++top, ++left, --bottom, --right) {
        for (int c = left; c <= right; ++c)
            grid[top][c] = k++;
        for (int r = top + 1; r <= bottom; ++r)
            grid[r][right] = k++;
        for (int c = right - 1; top < bottom && c >= left; --c)
            grid[bottom][c] = k++;
        for (int r = bottom - 1; left < right && r > top; --r)
            grid[r][left] = k++;
    }
    return grid;
}

Grid transposed(const Grid& grid)
{
    Grid result(grid[0].size(), std::vector<int>(grid.size()));
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            result[c][r] = grid[r][c];
    return result;
}

// The grid as coilgrid prints it: each value right-aligned in three
// columns, a wider one whole.
std::string printed(const Grid& grid)
{
    std::string text;
    for (const std::vector<int>& row : grid) {
        for (int value : row) {
            std::string digits = std::to_string(value);
            text += std::string(digits.size() < 3 ? 3 - digits.size() : 0, ' ') + digits;
        }
        text += "\r\n";
    }
    return text;
}

std::string counts(int m, int n)
{
    return std::to_string(m) + " " + std::to_string(n);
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
        expect_output(c.program, c.input, c.output);
}

TEST(Boxframe, BoundsBelowMinus32766WrapToTheLongestLoops)
{
    const Case cases[] = {
        {"boxframe", "3 -32767\n", "***\r\n" + times(32767, "* *\r\n") + "***\r\n"},
        {"boxframe", "3 -32768\n", "***\r\n" + times(32766, "* *\r\n") + "***\r\n"},
        {"boxframe", "-32767 3\n", "\r\n*" + std::string(32767, ' ') + "*\r\n\r\n"},
        {"boxframe", "-32768 3\n", "\r\n*" + std::string(32766, ' ') + "*\r\n\r\n"},
    };
    for (const Case& c : cases)
        expect_output(c.program, c.input, c.output);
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
    expect_output("timestable", "", table);
    expect_output("timestable", "x 3\n", table);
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
        expect_output(c.program, c.input, c.output);
}

// Up to 50 by 50, whose values reach 2500: from 1000 up a value takes four
// columns and touches the one before it.
TEST(Coilgrid, GridsOfTheRingByRingSpiral)
{
    ASSERT_EQ(printed(spiral(10, 10)), TEN_BY_TEN);
    ASSERT_EQ(printed(spiral(4, 3)), "  1  2  3\r\n 10 11  4\r\n  9 12  5\r\n  8  7  6\r\n");
    // 50 by 50: rows 1 to 6 and 46 to 50 hold 150 characters, row 45 holds
    // 169 and rows 7 to 44 hold 189.
    std::string fifty = printed(spiral(50, 50));
    ASSERT_EQ(fifty.size(), 9101u);
    size_t row = 0;
    for (size_t from = 0, end; (end = fifty.find("\r\n", from)) != std::string::npos; from = end + 2) {
        ++row;
        size_t length = row <= 6 || row >= 46 ? 150 : row == 45 ? 169 : 189;
        ASSERT_EQ(end - from, length) << "row " << row;
    }
    ASSERT_EQ(row, 50u);
    const std::pair<int, int> sizes[] = {
        {50, 50}, {50, 49}, {49, 50}, {1, 50}, {50, 1}, {2, 50}, {50, 2}, {7, 13}, {13, 7}, {32, 32}, {33, 33}};
    for (const auto& [m, n] : sizes)
        expect_output("coilgrid", counts(m, n) + "\n", printed(spiral(m, n)));
}

TEST(Coilgrid, CountsAboveFiftyEndWith201BeforeAnyOutput)
{
    for (const char* input : {"51 1\n", "1 51\n", "51 51\n", "32767 50\n"})
        expect_failure("coilgrid", input, Wiring::pipes, 201, 2);
    expect_failure("coilgrid_probe", "1 1 1 50 51\n", Wiring::pipes, 201, 2);
}

TEST(CoilgridFill, AnyDirectionBut2AtTheTopLeftGivesTheClockwiseGrid)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 4}, {4, 3}, {50, 50}, {50, 49}, {49, 50}};
    for (const auto& [m, n] : sizes)
        for (const char* direction : {"3", "4", "0", "32767"})
            expect_output(
                "coilgrid_probe", std::string("1 1 ") + direction + " " + counts(m, n) + "\n", printed(spiral(m, n)));
}

TEST(CoilgridFill, DirectionDownGivesTheTransposeOfTheSwappedCounts)
{
    const std::pair<int, int> sizes[] = {{3, 4}, {1, 5}, {5, 1}, {10, 10}, {20, 49}, {49, 20}, {1, 50}, {31, 31}};
    for (const auto& [m, n] : sizes)
        expect_output("coilgrid_probe", "1 1 2 " + counts(m, n) + "\n", printed(transposed(spiral(n, m))));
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
        expect_output(c.program, c.input, c.output);
}

TEST(CoilgridFill, StartOutsideTheGridFillsNothing)
{
    const std::string marked = " -1 -1 -1\r\n -1 -1 -1\r\n";
    // Each of the first three starts heads where its first passes read no
    // cell and step back into the grid: a start the check let through would
    // fill cells there.
    const Case cases[] = {
        {"coilgrid_probe", "0 1 4 2 3\n", marked},
        {"coilgrid_probe", "3 1 2 2 3\n", marked},
        {"coilgrid_probe", "1 0 3 2 3\n", marked},
        {"coilgrid_probe", "1 4 4 2 3\n", marked},
        {"coilgrid_probe", "-32768 32767 3 2 3\n", marked},
        {"coilgrid_probe", "50 51 1 50 50\n", times(50, times(50, " -1") + "\r\n")},
    };
    for (const Case& c : cases)
        expect_output(c.program, c.input, c.output);
}
