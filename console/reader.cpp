// The reading half of the layer: the input stream's buffer, blank skipping,
// tokens, integer tokens and line skips.

#include "console_text.hpp"
#include "integer_token.hpp"
#include "platform.hpp"
#include "real_reader.hpp"

static constexpr uint8_t END_MARK = 26;
static constexpr int32_t TOKEN_MAX = 255;

// One system read into the buffer from its start. Zero bytes is the end of
// the input; a failed read also delivers zero bytes and leaves its number
// pending.
static void refill()
{
    uint16_t failure = 0;
    INPUT.end = system_read(INPUT.handle, INPUT.buffer, STREAM_BUFFER_SIZE, failure);
    INPUT.pos = 0;
    if (failure != 0)
        pending_failure = failure;
}

static bool exhausted()
{
    return INPUT.pos == INPUT.end;
}

static uint8_t next_byte()
{
    return INPUT.buffer[INPUT.pos];
}

// Consumes the next byte; when it was the last unread one, refills at once,
// so a token or a run of blanks continues into the next delivery.
static void take()
{
    ++INPUT.pos;
    if (exhausted())
        refill();
}

// The start of READ_INTEGER, READ_REAL and SKIP_LINE: nothing while a
// failure is pending, else a refill when the buffer is exhausted. False
// when the operation must end at once.
static bool start_operation()
{
    if (pending_failure != 0)
        return false;
    if (exhausted()) {
        refill();
        if (pending_failure != 0)
            return false;
    }
    return true;
}

enum class Skip { nothing_to_read, ended_after_blanks, at_end_mark, token_ahead };

static Skip skip_blanks()
{
    bool skipped = false;
    for (;;) {
        if (exhausted())
            return skipped ? Skip::ended_after_blanks : Skip::nothing_to_read;
        uint8_t c = next_byte();
        if (c == END_MARK)
            return skipped ? Skip::at_end_mark : Skip::nothing_to_read;
        if (c > 32)
            return Skip::token_ahead;
        take();
        skipped = true;
    }
}

// Collects the longest run of token bytes, at most 255 of them.
static int32_t collect_token(uint8_t token[TOKEN_MAX])
{
    int32_t length = 0;
    while (length < TOKEN_MAX && !exhausted() && next_byte() > 32) {
        token[length++] = next_byte();
        take();
    }
    return length;
}

int64_t READ_INTEGER()
{
    if (!start_operation() || skip_blanks() != Skip::token_ahead)
        return 0;
    uint8_t token[TOKEN_MAX];
    int32_t length = collect_token(token);
    int64_t value = 0;
    if (!integer_from_token(token, length, value)) {
        pending_failure = 106;
        return 0;
    }
    return value;
}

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

void SKIP_LINE()
{
    if (!start_operation() || exhausted() || next_byte() == END_MARK)
        return;
    for (;;) {
        uint8_t c = INPUT.buffer[INPUT.pos++];
        if (c == 10)
            return;
        if (exhausted()) {
            refill();
            if (exhausted())
                return;
        }
        if (next_byte() == END_MARK)
            return;
        if (c == 13) {
            if (next_byte() == 10)
                ++INPUT.pos;
            return;
        }
    }
}

void END_READ() { }
