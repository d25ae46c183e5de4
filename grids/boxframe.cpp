// boxframe: reads a width w and a height h and draws a hollow rectangle of
// asterisks: a top line of w asterisks, h - 2 side lines (an asterisk, w - 2
// blanks, an asterisk) and a bottom line like the top one. Every asterisk
// and every blank is a write statement of its own.

#include "console_text.hpp"

static int16_t w, h, i;

// n asterisks, then the line end; for n < 1 the line is empty.
[[gnu::noinline]] static void HLINE(int16_t n)
{
    if (1 <= n) {
        int16_t j = 1;
        for (;;) {
            WRITE_CHAR(OUTPUT, 0, '*');
            CHECK_IO();
            END_WRITE(OUTPUT);
            CHECK_IO();
            if (j == n)
                break;
            j = static_cast<int16_t>(j + 1);
        }
    }
    END_LINE(OUTPUT);
    CHECK_IO();
}

// An asterisk, n - 2 blanks and an asterisk, then the line end. The two
// asterisks are written whatever n is.
[[gnu::noinline]] static void EMPTYLINE(int16_t n)
{
    WRITE_CHAR(OUTPUT, 0, '*');
    CHECK_IO();
    END_WRITE(OUTPUT);
    CHECK_IO();

    int16_t bound = static_cast<int16_t>(n - 2);  // wraps: n = -32767 gives 32767
    if (1 <= bound) {
        int16_t j = 1;
        for (;;) {
            WRITE_CHAR(OUTPUT, 0, ' ');
            CHECK_IO();
            END_WRITE(OUTPUT);
            CHECK_IO();
            if (j == bound)
                break;
            j = static_cast<int16_t>(j + 1);
        }
    }

    WRITE_CHAR(OUTPUT, 0, '*');
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();
}

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    w = static_cast<int16_t>(value);
    value = READ_INTEGER();
    CHECK_IO();
    h = static_cast<int16_t>(value);
    SKIP_LINE();
    CHECK_IO();

    HLINE(w);

    int16_t bound = static_cast<int16_t>(h - 2);  // wraps: h = -32767 gives 32767
    if (1 <= bound) {
        i = 1;
        for (;;) {
            EMPTYLINE(w);
            if (i == bound)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }

    HLINE(w);

    END_PROGRAM(0);
}
