// eqroots: reads the coefficients a, b and c of a·x² + b·x + c = 0 and
// writes its real roots, each with 2 decimals in width 5.
//
// Every real is volatile, so each operation happens in the order of the
// statements below: the first one that traps is the one the report names.

#include "console_text.hpp"

#include <cmath>

static volatile double a, b, c, x, x1, x2;

// The products of the decisions, formed afresh each time.
static volatile double t, s;

void main_program()
{
    START_PROGRAM();

    double value = READ_REAL();
    CHECK_IO();
    a = value;
    value = READ_REAL();
    CHECK_IO();
    b = value;
    value = READ_REAL();
    CHECK_IO();
    c = value;
    SKIP_LINE();
    CHECK_IO();

    t = (4.0 * a) * c;
    s = b * b;
    if (REAL_LESS(s, t)) {
        WRITE_TEXT(OUTPUT, 0, "Jednacina nema realnih rjesenja");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
    } else {
        t = (4.0 * a) * c;
        s = b * b;
        if (REAL_EQUAL(s, t)) {
            x = (-b) / (2.0 * a);
            WRITE_REAL(x, 5, 2);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        } else {
            volatile double d, r, top, bottom;

            t = (4.0 * a) * c;
            s = b * b;
            d = s - t;
            r = std::sqrt(d);
            top = r + (-b);
            bottom = 2.0 * a;
            x1 = top / bottom;

            t = (4.0 * a) * c;
            s = b * b;
            d = s - t;
            r = std::sqrt(d);
            top = (-b) - r;
            bottom = 2.0 * a;
            x2 = top / bottom;

            WRITE_REAL(x1, 5, 2);
            CHECK_IO();
            WRITE_REAL(x2, 5, 2);
            CHECK_IO();
            END_LINE(OUTPUT);
            CHECK_IO();
        }
    }

    END_PROGRAM(0);
}
