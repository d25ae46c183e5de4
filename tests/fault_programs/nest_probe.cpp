// A program built only for the tests: it reads a depth, then descends
// through that many nested calls of one procedure, and the innermost call
// reads one more number. A malformed number there is reported with one
// caller line per routine above it, up to the limit of the report.

#include "console_text.hpp"

static int16_t depth;
static int16_t value;
static int16_t levels;

// Called with remaining = depth by the main program; the call with
// remaining = 1 reads. Counting the levels after the inner call keeps every
// call a real call with its own frame.
[[gnu::noinline]] static void DESCEND(int16_t remaining)
{
    if (remaining > 1) {
        DESCEND(static_cast<int16_t>(remaining - 1));
    } else {
        int64_t read = READ_INTEGER();
        CHECK_IO();
        value = static_cast<int16_t>(read);
    }
    levels = static_cast<int16_t>(levels + 1);
}

void main_program()
{
    START_PROGRAM();

    int64_t read = READ_INTEGER();
    CHECK_IO();
    depth = static_cast<int16_t>(read);

    DESCEND(depth);

    WRITE_INTEGER(OUTPUT, 0, levels);
    CHECK_IO();
    WRITE_CHAR(OUTPUT, 0, ' ');
    CHECK_IO();
    WRITE_INTEGER(OUTPUT, 0, value);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
