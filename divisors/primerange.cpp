// primerange: reads a and b and writes, one per line, every number from a
// to b that passes the trial-division check PROST: every prime, and every
// number below 4 (negative ones too), since for those no divisor is tried.

#include "console_text.hpp"

static int16_t a, b, i;

// True when no d from 2 up with d*d <= n divides n. A divisor found does
// not leave the loop at once: d still steps, and the next check of the
// condition ends it. d never passes 182, whose square is above every
// 16-bit n, so it never wraps.
[[gnu::noinline]] static bool PROST(int16_t n)
{
    bool ok = true;
    int16_t d = 2;
    while (int32_t{d} * d <= n && ok) {
        if (n % d == 0)
            ok = false;
        d = static_cast<int16_t>(d + 1);
    }
    return ok;
}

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

    // Counted: b is taken once, and the pass with i = b is the last, so the
    // loop also ends at 32767.
    if (a <= b) {
        i = a;
        for (;;) {
            if (PROST(i)) {
                WRITE_INTEGER(OUTPUT, 0, i);
                CHECK_IO();
                END_LINE(OUTPUT);
                CHECK_IO();
            }
            if (i == b)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }

    END_PROGRAM(0);
}
