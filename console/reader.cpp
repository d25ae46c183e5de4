// The reading half of the layer: the input stream's buffer, blank skipping,
// tokens, integer tokens and line skips. READ_REAL has a file of its own,
// read_real.cpp, so that only the programs that read reals link it.

#include "reader.hpp"

#include "console_text.hpp"
#include "integer_token.hpp"
#include "platform.hpp"

static constexpr uint8_t END_MARK = 26;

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

bool start_operation()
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

Skip skip_blanks()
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

int32_t collect_token(uint8_t token[TOKEN_MAX])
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
