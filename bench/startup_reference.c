/* The reference for start-up cost: a minimal statically linked C program
 * that makes the same system calls as a console program of this project
 * (the set-up at entry of reference_setup.h, then the same reads and
 * writes), built once per program it stands beside: -DALIVE, -DADDTWO or
 * -DRUNNERUP. */

#include "reference_setup.h"

static unsigned char in[256];

/* Reads the next integer of the buffer, refilling it when it runs out. */
static long n, at;
static long next_integer(void)
{
    long value = 0;
    int negative = 0;
    for (;;) {
        if (at == n) {
            n = read(0, in, sizeof in);
            at = 0;
            if (n <= 0)
                return 0;
        }
        if (in[at] > ' ')
            break;
        ++at;
    }
    if (in[at] == '-')
        negative = 1, ++at;
    while (at < n && in[at] > ' ')
        value = value * 10 + (in[at++] - '0');
    return negative ? -value : value;
}

static void write_number(const char* label, long value)
{
    char text[64];
    int length = (int)strlen(label), digits = 0;
    char reversed[24];
    memcpy(text, label, (size_t)length);
    if (value < 0)
        text[length++] = '-', value = -value;
    do
        reversed[digits++] = (char)('0' + value % 10);
    while ((value /= 10) != 0);
    while (digits > 0)
        text[length++] = reversed[--digits];
    text[length++] = '\r';
    text[length++] = '\n';
    write(1, text, (size_t)length);
}

int main(void)
{
    set_up();
#if defined(ALIVE)
    write(1, "radi\r\n", 6);
#elif defined(ADDTWO)
    long a = next_integer();
    long b = next_integer();
    write_number("", (short)(a + b));
#elif defined(RUNNERUP)
    write(1, "n = ", 4);
    long count = next_integer();
    long max1 = 0, max2 = 0;
    for (long i = 1; i <= count; ++i) {
        long v = next_integer();
        if (v > max1)
            max2 = max1, max1 = v;
        else if (v > max2)
            max2 = v;
    }
    write_number("Drugi najveci: ", max2);
#endif
    _exit(0);
}
