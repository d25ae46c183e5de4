// The prompted array reader shared by the array programs.

#include "niz.hpp"

#include "console_text.hpp"

void UNOS_NIZA(int16_t& n, NIZ& a)
{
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

    int16_t bound = n;
    if (1 <= bound) {
        int16_t i = 1;
        for (;;) {
            value = READ_INTEGER();
            CHECK_IO();
            a[i] = static_cast<int16_t>(value);
            END_READ();
            CHECK_IO();
            if (i == bound)
                break;
            i = static_cast<int16_t>(i + 1);
        }
    }
}
