// modalni: reads a count and that many integers and writes the value that
// occurs most often among them; on a tie the largest of the tied values.

#include "console_text.hpp"
#include "niz.hpp"

static int16_t n;
static NIZ a;

// Counts how often each value from 1 to 10000 occurs among elements 1 to n
// and returns the most frequent, the largest on a tie, 10000 when nothing
// was counted. An element 0 is passed over; any other value outside 1 to
// 10000 has no counter and ends the run with failure 201.
[[gnu::noinline]] static int16_t NADJI_MODALNI(int16_t n, NIZ a)
{
    int16_t counter[10000];  // counter[v - 1] counts the value v
    int16_t best, i, j;

    i = 1;
    for (;;) {
        counter[i - 1] = 0;
        if (i == 10000)
            break;
        i = static_cast<int16_t>(i + 1);
    }

    if (n >= 1) {
        j = 1;
        for (;;) {
            int16_t v = a[j];
            if (v < 0 || v > 10000)
                RUN_ERROR(201);
            if (v != 0)
                counter[v - 1] = static_cast<int16_t>(counter[v - 1] + 1);
            if (j == n)
                break;
            j = static_cast<int16_t>(j + 1);
        }
    }

    // Not strict: every tie moves best on to the larger value.
    best = 1;
    i = 2;
    for (;;) {
        if (counter[i - 1] >= counter[best - 1])
            best = i;
        if (i == 10000)
            break;
        i = static_cast<int16_t>(i + 1);
    }
    return best;
}

void main_program()
{
    START_PROGRAM();

    UNOS_NIZA(n, a);

    WRITE_TEXT(OUTPUT, 0, "Modalni element je: ");
    CHECK_IO();
    int16_t result = NADJI_MODALNI(n, a);
    WRITE_INTEGER(OUTPUT, 0, result);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
