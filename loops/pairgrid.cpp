// pairgrid: reads a and b and writes, for every row i and column j from a
// to b, the value i*10 + j, one row per line: first by two nested counted
// loops, then by two nested condition-first loops, with an empty line
// between the two grids.
//
// The value is computed in 32 bits and kept as its low 16 bits: 3277*10 +
// 3277 = 36047 is written as -29489. No 16-bit counter is above 32767, so
// with b = 32767 the condition-first loops end with the pass for 32767
// instead of stepping past it.

#include "console_text.hpp"

static int16_t a, b, i, j, x;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    a = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    b = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

    // Counted loops: b is taken once for the rows and again for each row's
    // columns.
    if (a <= b) {
        i = a;
        for (;;) {
            if (a <= b) {
                j = a;
                for (;;) {
                    x = static_cast<int16_t>(int32_t{i} * 10 + j);  // wraps above 32767
                    WRITE_INTEGER(OUTPUT, 0, x);
                    CHECK_IO();
                    WRITE_CHAR(OUTPUT, 0, ' ');
                    CHECK_IO();
                    END_WRITE(OUTPUT);
                    CHECK_IO();
                    if (j == b)
                        break;
                    j = static_cast<int16_t>(j + 1);
                }
            }
            END_LINE(OUTPUT);
            CHECK_IO();
            if (i == b)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }

    END_LINE(OUTPUT);
    CHECK_IO();

    // Condition-first loops.
    i = a;
    while (i <= b) {
        j = a;
        while (j <= b) {
            x = static_cast<int16_t>(int32_t{i} * 10 + j);  // wraps above 32767
            WRITE_INTEGER(OUTPUT, 0, x);
            CHECK_IO();
            WRITE_CHAR(OUTPUT, 0, ' ');
            CHECK_IO();
            END_WRITE(OUTPUT);
            CHECK_IO();
            // With b = 32767 the pass for 32767 is the last.
            if (b == 32767 && j == 32767)
                break;
            j = static_cast<int16_t>(j + 1);
        }
        END_LINE(OUTPUT);
        CHECK_IO();
        // With b = 32767 the row for 32767 is the last.
        if (b == 32767 && i == 32767)
            break;
        i = static_cast<int16_t>(i + 1);
    }

    END_PROGRAM(0);
}
