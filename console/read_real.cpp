// READ_REAL: the next token of standard input, converted to a double. It
// stands apart from the other read operations, so that a program that reads
// no real does not link the conversion of a real token (nor the powers of
// ten, unless it writes reals).

#include "console_text.hpp"
#include "reader.hpp"
#include "real_reader.hpp"

// The end of the input after blanks gives 0.0. An empty token (nothing to
// read, or the end mark next) or a malformed one records 106.
double READ_REAL()
{
    if (!start_operation())
        return 0.0;
    uint8_t token[TOKEN_MAX];
    int32_t length = 0;
    switch (skip_blanks()) {
    case Skip::ended_after_blanks:
        return 0.0;
    case Skip::token_ahead:
        length = collect_token(token);
        break;
    case Skip::nothing_to_read:
    case Skip::at_end_mark:
        break;  // the empty token is malformed
    }
    RealConversion real = text_to_real(token, length);
    if (real.position != 0) {
        pending_failure = 106;
        return 0.0;
    }
    return real.value;
}
