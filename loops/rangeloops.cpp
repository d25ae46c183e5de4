// rangeloops: reads a and b and writes every integer from a to b three
// times: by a condition-first loop, by a counted loop and by a
// condition-last loop. Every value is followed by a blank; the first two
// sequences end with a line end, the last one does not.
//
// The 16-bit counter wraps around: 32767 + 1 is -32768, so a condition-last
// loop from 32767 goes on from -32768 up to b. No 16-bit counter is above
// 32767, so with b = 32767 the condition-first and condition-last loops end
// with the pass that writes 32767 instead of stepping past it.

#include "console_text.hpp"

static int16_t a, b, i;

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

    // Condition first.
    i = a;
    while (i <= b) {
        WRITE_INTEGER(OUTPUT, 0, i);
        CHECK_IO();
        WRITE_CHAR(OUTPUT, 0, ' ');
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        // With b = 32767 the pass for 32767 is the last.
        if (b == 32767 && i == 32767)
            break;
        i = static_cast<int16_t>(i + 1);
    }
    END_LINE(OUTPUT);
    CHECK_IO();

    // Counted: b is taken once, and the pass with i = b is the last.
    if (a <= b) {
        i = a;
        for (;;) {
            WRITE_INTEGER(OUTPUT, 0, i);
            CHECK_IO();
            WRITE_CHAR(OUTPUT, 0, ' ');
            CHECK_IO();
            END_WRITE(OUTPUT);
            CHECK_IO();
            if (i == b)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    END_LINE(OUTPUT);
    CHECK_IO();

    // Condition last: the first pass runs whatever b is.
    i = a;
    do {
        WRITE_INTEGER(OUTPUT, 0, i);
        CHECK_IO();
        WRITE_CHAR(OUTPUT, 0, ' ');
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        // With b = 32767 the pass for 32767 is the last.
        if (b == 32767 && i == 32767)
            break;
        i = static_cast<int16_t>(i + 1);  // 32767 + 1 wraps to -32768
    } while (!(i > b));

    END_PROGRAM(0);
}
