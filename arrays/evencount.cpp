// evencount: reads a count and that many integers and writes how many of
// them are even.

#include "console_text.hpp"
#include "niz.hpp"

static int16_t n;
static NIZ a;

// The number of even values among elements 1 to n. The remainder has the
// sign of the element, so it is 0 exactly for the even values, negative
// ones and 0 included.
[[gnu::noinline]] static int16_t BR_PARNIH(int16_t n, NIZ a)
{
    int16_t count = 0;
    if (1 <= n) {
        int16_t i = 1;
        for (;;) {
            if (a[i] % 2 == 0)
                count = static_cast<int16_t>(count + 1);
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    return count;
}

void main_program()
{
    START_PROGRAM();

    UNOS_NIZA(n, a);

    WRITE_TEXT(OUTPUT, 0, "Broj parnih je: ");
    CHECK_IO();
    int16_t result = BR_PARNIH(n, a);
    WRITE_INTEGER(OUTPUT, 0, result);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
