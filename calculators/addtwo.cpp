// addtwo: reads two integers and writes their sum, wrapped to 16 bits.

#include "console_text.hpp"

static int16_t a, b, s;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    a = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    b = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

    s = static_cast<int16_t>(a + b);  // wraps around

    WRITE_INTEGER(OUTPUT, 0, s);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
