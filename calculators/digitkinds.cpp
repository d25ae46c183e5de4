// digitkinds: reads an integer and writes how many different decimal digits
// it is written with (0 for zero and negative numbers).

#include "console_text.hpp"

static bool seen[10];
static int16_t n, d, count;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    n = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

    for (d = 0; d <= 9; ++d)
        seen[d] = false;
    while (n > 0) {
        d = static_cast<int16_t>(n % 10);
        n = static_cast<int16_t>(n / 10);
        seen[d] = true;
    }
    count = 0;
    for (d = 0; d <= 9; ++d)
        if (seen[d])
            count = static_cast<int16_t>(count + 1);

    WRITE_INTEGER(OUTPUT, 0, count);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
