// evensum: writes the sum of 2i for i from 1 to 5. The sum starts from the
// zero that every program-wide variable holds at start.

#include "console_text.hpp"

static int16_t sum, i;

void main_program()
{
    START_PROGRAM();

    for (i = 1; i <= 5; ++i)
        sum = static_cast<int16_t>(sum + 2 * i);

    WRITE_INTEGER(OUTPUT, 0, sum);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
