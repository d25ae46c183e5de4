// coilgrid: reads a row count m and a column count n, fills the top-left m
// by n cells of a 50 by 50 grid with 1 to m * n along a clockwise spiral
// that starts in the top-left cell heading right, and writes those cells
// row by row, each value in width 3 with no separator.

#include "console_text.hpp"

// 50 rows of 50 columns, row by row; cell (i, j) is cell[i - 1][j - 1].
struct MATRICA {
    int16_t cell[50][50];
};

static MATRICA grid;
static int16_t m, n;

#ifdef COILGRID_PROBE
static int16_t r0, c0, d0;
#endif

static constexpr int16_t FREE = -1;

// Fills rows 1 to m, columns 1 to n along the walk that starts at cell
// (r0, c0) with direction d0 (1 right, 2 down, 3 left, any other up). Each
// pass runs along its heading while the bound on that heading holds and the
// cell is free, then turns. Counts of at least 1 with either above the
// grid's 50 end the run with failure 201 before anything is marked. A start
// outside the m by n cells fills nothing, and that is also where two
// negative counts end.
// Four passes in a row that fill nothing bring the walk back to where they
// began with the same heading, so from there it could fill nothing more:
// the walk ends then, with cells left free.
[[gnu::noinline]] static void GENERISI_SPIRALNU(int16_t r0, int16_t c0, int16_t d0, int16_t m, int16_t n, MATRICA& grid)
{
    if (m >= 1 && n >= 1 && (m > 50 || n > 50))
        RUN_ERROR(201);

    if (1 <= m) {
        int16_t i = 1;
        for (;;) {
            if (1 <= n) {
                int16_t j = 1;
                for (;;) {
                    grid.cell[i - 1][j - 1] = FREE;
                    if (j == n)
                        break;
                    j = static_cast<int16_t>(j + 1);
                }
            }
            if (i == m)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }

    if (r0 < 1 || r0 > m || c0 < 1 || c0 > n)
        return;

    int16_t r = r0;
    int16_t c = c0;
    int16_t k = 1;
    int16_t d = d0;
    int16_t empty_passes = 0;

    while (k <= int64_t{m} * int64_t{n}) {
        int16_t first = k;
        if (d == 1) {
            while (c <= n && grid.cell[r - 1][c - 1] == FREE) {
                grid.cell[r - 1][c - 1] = k;
                k = static_cast<int16_t>(k + 1);
                c = static_cast<int16_t>(c + 1);
            }
            c = static_cast<int16_t>(c - 1);
            r = static_cast<int16_t>(r + 1);
            d = 2;
        } else if (d == 2) {
            while (r <= m && grid.cell[r - 1][c - 1] == FREE) {
                grid.cell[r - 1][c - 1] = k;
                k = static_cast<int16_t>(k + 1);
                r = static_cast<int16_t>(r + 1);
            }
            r = static_cast<int16_t>(r - 1);
            c = static_cast<int16_t>(c - 1);
            d = 3;
        } else if (d == 3) {
            while (c >= 1 && grid.cell[r - 1][c - 1] == FREE) {
                grid.cell[r - 1][c - 1] = k;
                k = static_cast<int16_t>(k + 1);
                c = static_cast<int16_t>(c - 1);
            }
            c = static_cast<int16_t>(c + 1);
            r = static_cast<int16_t>(r - 1);
            d = 4;
        } else {
            while (r >= 1 && grid.cell[r - 1][c - 1] == FREE) {
                grid.cell[r - 1][c - 1] = k;
                k = static_cast<int16_t>(k + 1);
                r = static_cast<int16_t>(r - 1);
            }
            r = static_cast<int16_t>(r + 1);
            c = static_cast<int16_t>(c + 1);
            d = 1;
        }

        if (k == first) {
            empty_passes = static_cast<int16_t>(empty_passes + 1);
            if (empty_passes == 4)
                return;
        } else {
            empty_passes = 0;
        }
    }
}

// Writes rows 1 to m, columns 1 to n of its own copy of the grid, every
// value in width 3 as a write statement of its own: 100 to 999 touch the
// value before them and 1000 or more take four columns.
[[gnu::noinline]] static void STAMPA_MATRICE(int16_t m, int16_t n, MATRICA grid)
{
    if (1 <= m) {
        int16_t i = 1;
        for (;;) {
            if (1 <= n) {
                int16_t j = 1;
                for (;;) {
                    WRITE_INTEGER(OUTPUT, 3, grid.cell[i - 1][j - 1]);
                    CHECK_IO();
                    END_WRITE(OUTPUT);
                    CHECK_IO();
                    if (j == n)
                        break;
                    j = static_cast<int16_t>(j + 1);
                }
            }
            END_LINE(OUTPUT);
            CHECK_IO();
            if (i == m)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
}

void main_program()
{
    START_PROGRAM();

    int64_t value;
#ifdef COILGRID_PROBE
    // The test build reads the start of the walk first.
    value = READ_INTEGER();
    CHECK_IO();
    r0 = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    c0 = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    d0 = static_cast<int16_t>(value);
#endif
    value = READ_INTEGER();
    CHECK_IO();
    m = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    n = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

#ifdef COILGRID_PROBE
    GENERISI_SPIRALNU(r0, c0, d0, m, n, grid);
#else
    GENERISI_SPIRALNU(1, 1, 1, m, n, grid);
#endif
    STAMPA_MATRICE(m, n, grid);

    END_PROGRAM(0);
}
