// amicable: writes every pair i <= j from 1 to 1500 in which each is the
// sum of the other's proper divisors: the amicable pairs, smaller member
// first, and the perfect numbers as pairs of equals. No table is kept: the
// divisor sum of j is computed afresh for every pair.

#include "console_text.hpp"

static int16_t i, j, si, sj;

// The sum of the divisors of n from 1 to n div 2: for n >= 2 the sum of
// its proper divisors, for 1, 0 and negative n zero.
[[gnu::noinline]] static int16_t SUMA_DJELILACA(int16_t n)
{
    int16_t s = 0;
    int16_t e = static_cast<int16_t>(n / 2);
    if (1 <= e) {
        int16_t d = 1;
        for (;;) {
            if (n % d == 0)
                s = static_cast<int16_t>(s + d);
            if (d == e)
                break;
            d = static_cast<int16_t>(d + 1);
        }
    }
    return s;
}

void main_program()
{
    START_PROGRAM();

    i = 1;
    for (;;) {
        si = SUMA_DJELILACA(i);
        j = i;
        for (;;) {
            sj = SUMA_DJELILACA(j);
            if (i == sj && j == si) {
                WRITE_INTEGER(OUTPUT, 5, i);
                CHECK_IO();
                WRITE_INTEGER(OUTPUT, 5, j);
                CHECK_IO();
                END_LINE(OUTPUT);
                CHECK_IO();
            }
            if (j == 1500)
                break;
            j = static_cast<int16_t>(j + 1);
        }
        if (i == 1500)
            break;
        i = static_cast<int16_t>(i + 1);
    }

    END_PROGRAM(0);
}
