// parnjak: reads a 32-bit integer and tells whether it is written with at
// most two different digits. Zero and every negative number pass.

#include "console_text.hpp"

static int32_t n, first, second, digit;
static bool ok;

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    n = static_cast<int32_t>(value);
    SKIP_LINE();
    CHECK_IO();

    first = -1;
    second = -1;
    ok = true;
    while (n > 0) {
        digit = n % 10;
        n = n / 10;
        if (first == -1) {
            first = digit;
        } else if (second == -1 && first != digit) {
            second = digit;
        } else if (digit == first || digit == second) {
            // a digit already met
        } else {
            ok = false;
            break;
        }
    }

    if (ok) {
        WRITE_TEXT(OUTPUT, 0, "Jeste parnjak.");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    } else {
        WRITE_TEXT(OUTPUT, 0, "Nije parnjak.");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    }

    END_PROGRAM(0);
}
