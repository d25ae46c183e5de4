// timestable: writes the multiplication table of 1 to 10: a header line, a
// rule of dashes and ten table lines, each 43 characters long. Each column
// factor, part of the rule and product is a write statement of its own;
// each row factor shares one with the bar after it.

#include "console_text.hpp"

static int16_t i, j;

void main_program()
{
    START_PROGRAM();

    // Header: the column factors.
    WRITE_TEXT(OUTPUT, 0, "* |");
    CHECK_IO();
    END_WRITE(OUTPUT);
    CHECK_IO();
    i = 1;
    for (;;) {
        WRITE_INTEGER(OUTPUT, 4, i);
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        if (i == 10)
            break;
        i = static_cast<int16_t>(i + 1);
    }
    END_LINE(OUTPUT);
    CHECK_IO();

    // The rule under the header.
    WRITE_TEXT(OUTPUT, 0, "---");
    CHECK_IO();
    END_WRITE(OUTPUT);
    CHECK_IO();
    i = 1;
    for (;;) {
        WRITE_TEXT(OUTPUT, 0, "----");
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        if (i == 10)
            break;
        i = static_cast<int16_t>(i + 1);
    }
    END_LINE(OUTPUT);
    CHECK_IO();

    // One line per row factor i: i, a bar, then the products i * j.
    i = 1;
    for (;;) {
        WRITE_INTEGER(OUTPUT, 2, i);
        CHECK_IO();
        WRITE_CHAR(OUTPUT, 0, '|');
        CHECK_IO();
        END_WRITE(OUTPUT);
        CHECK_IO();
        j = 1;
        for (;;) {
            WRITE_INTEGER(OUTPUT, 4, static_cast<int64_t>(i) * j);
            CHECK_IO();
            END_WRITE(OUTPUT);
            CHECK_IO();
            if (j == 10)
                break;
            j = static_cast<int16_t>(j + 1);
        }
        END_LINE(OUTPUT);
        CHECK_IO();
        if (i == 10)
            break;
        i = static_cast<int16_t>(i + 1);
    }

    END_PROGRAM(0);
}
