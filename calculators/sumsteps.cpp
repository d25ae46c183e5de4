// sumsteps: reads a 32-bit integer and writes how many digit sums it takes
// to bring it below 10.

#include "console_text.hpp"

static int32_t n, m, steps, sum, digit;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    n = static_cast<int32_t>(value);
    SKIP_LINE();
    CHECK_IO();

    steps = 0;
    while (n > 9) {
        sum = 0;
        m = n;
        while (m > 0) {
            digit = m % 10;
            m = m / 10;
            sum = sum + digit;
        }
        n = sum;
        steps = steps + 1;
    }

    WRITE_INTEGER(OUTPUT, 0, steps);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
