/* The reference for rangeloops -32768 32766: a minimal statically linked C
 * program that makes the same reads and writes, one write per value (its
 * digits and a blank) and one per line end, after the set-up at entry of
 * reference_setup.h. */

#include "reference_setup.h"

static void value_statement(int value)
{
    char text[8];
    int at = 8;
    int magnitude = value < 0 ? -value : value;
    text[--at] = ' ';
    do
        text[--at] = (char)('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    if (value < 0)
        text[--at] = '-';
    write(1, text + at, (size_t)(8 - at));
}

int main(void)
{
    set_up();

    char in[256];
    read(0, in, sizeof in);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = -32768; i <= 32766; ++i)
            value_statement(i);
        if (pass < 2)
            write(1, "\r\n", 2);
    }
    _exit(0);
}
