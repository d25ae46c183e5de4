// alive: writes the word radi.

#include "console_text.hpp"

void main_program()
{
    START_PROGRAM();

    WRITE_TEXT(OUTPUT, 0, "radi");
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
