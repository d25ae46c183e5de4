// least3: reads three integers and writes the smallest.

#include "console_text.hpp"

// Reads three integers, each cut to 16 bits, drops the rest of the line and writes the smallest.
static int16_t a, b, c;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    a = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    b = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    c = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

    // Each branch keeps the smaller of a and b and tests it against c; on a tie the later value is
    // written, so 4 4 2 takes both else branches and writes 2.
    if (a < b) {
        if (a < c) {
            WRITE_INTEGER(OUTPUT, 0, a);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        } else {
            WRITE_INTEGER(OUTPUT, 0, c);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        }
    } else {
        if (b < c) {
            WRITE_INTEGER(OUTPUT, 0, b);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        } else {
            WRITE_INTEGER(OUTPUT, 0, c);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        }
    }

    END_PROGRAM(0);
}
