// mirror3: reads a number and writes its three parts in reverse order:
// units times 100 plus tens times 10 plus hundreds.

#include "console_text.hpp"

static int16_t n, u, t, h, r;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    n = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

    // Truncating division: for a negative n every part is negative or zero.
    u = static_cast<int16_t>(n % 10);
    t = static_cast<int16_t>((n / 10) % 10);
    h = static_cast<int16_t>(n / 100);
    r = static_cast<int16_t>(u * 100 + t * 10 + h);

    WRITE_INTEGER(OUTPUT, 0, r);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
