// repeatcheck: reads a count and that many integers and tells whether two
// of them are equal.

#include "console_text.hpp"
#include "niz.hpp"

static int16_t n;
static NIZ a;

// Compares the pairs (i, j), i < j, of elements 1 to n in order and stops
// at the first equal one.
[[gnu::noinline]] static bool PROVJERA_DUPLIKATA(int16_t n, NIZ a)
{
    bool found = false;

    // For the count -32768, n - 1 would wrap round to 32767 and the loop
    // would run far past the array: like every count below 2 it compares
    // no pair.
    if (n >= 2) {
        int16_t last = static_cast<int16_t>(n - 1);
        int16_t i = 1;
        for (;;) {
            int16_t j = static_cast<int16_t>(i + 1);
            for (;;) {
                if (a[i] == a[j]) {
                    found = true;
                    break;
                }
                if (j == n)
                    break;
                j = static_cast<int16_t>(j + 1);
            }
            if (found)
                break;
            if (i == last)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    return found;
}

void main_program()
{
    START_PROGRAM();

    UNOS_NIZA(n, a);

    if (PROVJERA_DUPLIKATA(n, a)) {
        WRITE_TEXT(OUTPUT, 0, "Ima duplikata");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    } else {
        WRITE_TEXT(OUTPUT, 0, "Nema duplikata");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    }

    END_PROGRAM(0);
}
