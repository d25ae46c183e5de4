// sidecheck: reads three lengths and tells whether a triangle with those
// sides exists.

#include "console_text.hpp"

// Volatile: each sum is formed only when its comparison is reached.
static volatile double a, b, c;

void main_program()
{
    START_PROGRAM();

    double value = READ_REAL();
    CHECK_IO();
    a = value;
    value = READ_REAL();
    CHECK_IO();
    b = value;
    value = READ_REAL();
    CHECK_IO();
    c = value;
    SKIP_LINE();
    CHECK_IO();

    if (REAL_GREATER(a + b, c) && REAL_GREATER(b + c, a) && REAL_GREATER(a + c, b)) {
        WRITE_TEXT(OUTPUT, 0, "Trougao postoji");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    } else {
        WRITE_TEXT(OUTPUT, 0, "Trougao NE postoji");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    }

    END_PROGRAM(0);
}
