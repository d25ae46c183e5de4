// perfects: writes every number from 1 to 10000 that equals the sum of its
// proper divisors.

#include "console_text.hpp"

static int16_t n, d, s;

void main_program()
{
    START_PROGRAM();

    n = 1;
    for (;;) {
        s = 0;
        // Counted from 1 to n - 1, the bound taken once; no pass for n = 1.
        int16_t bound = static_cast<int16_t>(n - 1);
        if (1 <= bound) {
            d = 1;
            for (;;) {
                if (n % d == 0)
                    s = static_cast<int16_t>(s + d);
                if (d == bound)
                    break;
                d = static_cast<int16_t>(d + 1);
            }
        }
        if (s == n) {
            WRITE_INTEGER(OUTPUT, 0, n);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        }
        if (n == 10000)
            break;
        n = static_cast<int16_t>(n + 1);
    }

    END_PROGRAM(0);
}
