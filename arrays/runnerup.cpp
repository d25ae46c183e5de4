// runnerup: reads a count and that many integers and writes the second
// largest of them, repeats counted: a maximum that occurs twice is itself
// the answer.

#include "console_text.hpp"
#include "niz.hpp"

static int16_t n;
static NIZ a;

[[gnu::noinline]] static void SWAP(int16_t& x, int16_t& y)
{
    int16_t t = x;
    x = y;
    y = t;
}

// The value in second place when elements 1 to n are ranked from the
// largest down. Elements 1 and 2 are taken whatever n is, so with n below 2
// the zeros of the elements never read take part.
[[gnu::noinline]] static int16_t SECOND(int16_t n, NIZ a)
{
    int16_t max1 = a[1];
    int16_t max2 = a[2];
    if (max1 < max2)
        SWAP(max1, max2);

    if (n >= 3) {
        int16_t i = 3;
        for (;;) {
            int16_t v = a[i];
            if (v > max1) {
                max2 = max1;
                max1 = v;
            } else if (v > max2) {
                max2 = v;
            }
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    return max2;
}

void main_program()
{
    START_PROGRAM();

    UNOS_NIZA(n, a);

    WRITE_TEXT(OUTPUT, 0, "Drugi najveci: ");
    CHECK_IO();
    int16_t result = SECOND(n, a);
    WRITE_INTEGER(OUTPUT, 0, result);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
