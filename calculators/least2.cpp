// least2: reads two integers and writes the smaller.

#include "console_text.hpp"

// Reads two integers into 16-bit globals, keeping only their low bits (65537 becomes 1), drops the
// rest of the line and writes the smaller on its own line.
static int16_t a, b;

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

    // Equal values take the else branch and write b.
    if (a < b) {
        WRITE_INTEGER(OUTPUT, 0, a);
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    } else {
        WRITE_INTEGER(OUTPUT, 0, b);
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    }

    END_PROGRAM(0);
}
