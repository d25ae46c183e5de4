// angleconv: reads an angle in radians and writes it in degrees with 2
// decimals.

#include "console_text.hpp"

// Volatile: the product and the quotient are rounded one after the other,
// as written, and never folded into one constant factor.
static volatile double radians, degrees;

void main_program()
{
    START_PROGRAM();

    double value = READ_REAL();
    CHECK_IO();
    radians = value;
    SKIP_LINE();
    CHECK_IO();

    degrees = (radians * 180.0) / 3.141592653589793;

    WRITE_REAL(degrees, 1, 2);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
