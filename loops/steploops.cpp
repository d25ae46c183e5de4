// steploops: reads a and b and writes the odd integers from a to b twice,
// stepping by 2: by a condition-first loop and by a condition-last loop.
// Every value is followed by a blank; the first sequence ends with a line
// end, the second does not.
//
// The 16-bit counter wraps around: 32767 + 2 is -32767, so a condition-last
// loop from 32767 goes on from -32767 up to b. No 16-bit counter is above
// 32767, so with b = 32767 both loops end with the pass that writes 32767
// instead of stepping past it.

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

    // The smallest odd number not below a: a remainder has the sign of the
    // dividend, so an odd negative a has the remainder -1 and stays.
    i = a;
    if (i % 2 == 0)
        i = static_cast<int16_t>(i + 1);

    // Condition first.
    while (i <= b) {
        WRITE_INTEGER(OUTPUT, 0, i);
        CHECK_IO();
        WRITE_CHAR(OUTPUT, 0, ' ');
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        // With b = 32767 the pass whose step would pass 32767 is the last.
        if (b == 32767 && i > 32767 - 2)
            break;
        i = static_cast<int16_t>(i + 2);
    }
    END_LINE(OUTPUT);
    CHECK_IO();

    i = a;
    if (i % 2 == 0)
        i = static_cast<int16_t>(i + 1);

    // Condition last: the first pass runs whatever b is.
    do {
        WRITE_INTEGER(OUTPUT, 0, i);
        CHECK_IO();
        WRITE_CHAR(OUTPUT, 0, ' ');
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        // With b = 32767 the pass whose step would pass 32767 is the last.
        if (b == 32767 && i > 32767 - 2)
            break;
        i = static_cast<int16_t>(i + 2);  // 32767 + 2 wraps to -32767
    } while (!(i > b));

    END_PROGRAM(0);
}
