// arraybasics: reads a count and that many integers, writes them, their
// minimum and their maximum, then squares every element and writes the
// squared array four times, rotating it one place to the left between the
// writes. It keeps its own array type of capacity 100 and its own reader.

#include "console_text.hpp"

inline constexpr int16_t NIZ_CAPACITY = 100;

// 100 16-bit integers indexed from 1 to 100.
struct NIZ {
    int16_t element[NIZ_CAPACITY];

    int16_t& operator[](int16_t i) { return element[i - 1]; }
    int16_t operator[](int16_t i) const { return element[i - 1]; }
};

static int16_t n;
static NIZ a;

// Reads elements 1 to n, each token where the last one ended.
[[gnu::noinline]] static void UNOS_NIZA(int16_t n, NIZ& a)
{
    if (1 <= n) {
        int16_t i = 1;
        for (;;) {
            int64_t value = READ_INTEGER();
            CHECK_IO();
            a[i] = static_cast<int16_t>(value);
            END_READ();
            CHECK_IO();
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
}

// Writes elements 1 to n, each followed by a blank, then the line end.
[[gnu::noinline]] static void STAMPA_NIZA(int16_t n, NIZ a)
{
    if (1 <= n) {
        int16_t i = 1;
        for (;;) {
            WRITE_INTEGER(OUTPUT, 0, a[i]);
            CHECK_IO();
            WRITE_CHAR(OUTPUT, 0, ' ');
            CHECK_IO();
            END_WRITE(OUTPUT);
            CHECK_IO();
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    END_LINE(OUTPUT);
    CHECK_IO();
}

// Squares elements 1 to n in place. The square always fits in 32 bits;
// only its low 16 bits are kept, so 182 gives -32412.
[[gnu::noinline]] static void KVADRAT_NIZA(int16_t n, NIZ& a)
{
    if (1 <= n) {
        int16_t i = 1;
        for (;;) {
            a[i] = static_cast<int16_t>(int32_t{a[i]} * a[i]);
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
}

// The smallest of elements 1 to n; element 1 when n is below 2.
[[gnu::noinline]] static int16_t MIN_NIZA(int16_t n, NIZ a)
{
    int16_t m = a[1];
    if (2 <= n) {
        int16_t i = 2;
        for (;;) {
            if (a[i] < m)
                m = a[i];
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    return m;
}

// The largest of elements 1 to n; element 1 when n is below 2.
[[gnu::noinline]] static int16_t MAX_NIZA(int16_t n, NIZ a)
{
    int16_t m = a[1];
    if (2 <= n) {
        int16_t i = 2;
        for (;;) {
            if (a[i] > m)
                m = a[i];
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    return m;
}

// Rotates elements 1 to n one place to the left: the first goes to place n.
// With n below 1 there is no place n, and no element changes.
[[gnu::noinline]] static void SHIFT_LEFT(int16_t n, NIZ& a)
{
    int16_t t = a[1];
    if (2 <= n) {
        int16_t i = 2;
        for (;;) {
            a[i - 1] = a[i];
            if (i == n)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
    if (n >= 1)
        a[n] = t;
}

void main_program()
{
    START_PROGRAM();

    WRITE_TEXT(OUTPUT, 0, "n = ");
    CHECK_IO();
    END_WRITE(OUTPUT);
    CHECK_IO();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    n = static_cast<int16_t>(value);  // only the low 16 bits are kept
    SKIP_LINE();
    CHECK_IO();

    // The elements beyond the capacity would have no place in the array.
    if (n > NIZ_CAPACITY)
        RUN_ERROR(201);

    UNOS_NIZA(n, a);
    STAMPA_NIZA(n, a);

    WRITE_TEXT(OUTPUT, 0, "Min: ");
    CHECK_IO();
    int16_t m = MIN_NIZA(n, a);
    WRITE_INTEGER(OUTPUT, 0, m);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    WRITE_TEXT(OUTPUT, 0, "Max: ");
    CHECK_IO();
    m = MAX_NIZA(n, a);
    WRITE_INTEGER(OUTPUT, 0, m);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    KVADRAT_NIZA(n, a);
    STAMPA_NIZA(n, a);
    SHIFT_LEFT(n, a);
    STAMPA_NIZA(n, a);
    SHIFT_LEFT(n, a);
    STAMPA_NIZA(n, a);
    SHIFT_LEFT(n, a);
    STAMPA_NIZA(n, a);

    END_PROGRAM(0);
}
