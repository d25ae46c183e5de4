// The input buffer operations shared by the reading operations of the layer.
// Each leaves every byte it does not consume in the buffer for the next
// operation.
#pragma once

#include <cstdint>

// The most bytes a token holds.
inline constexpr int32_t TOKEN_MAX = 255;

// The start of READ_INTEGER, READ_REAL and SKIP_LINE: nothing while a
// failure is pending, else a refill when the buffer is exhausted. False
// when the operation must end at once.
bool start_operation();

// How a run of blanks ended.
enum class Skip {
    nothing_to_read,     // no blank consumed: the input ended or the end mark is next
    ended_after_blanks,  // blanks consumed, then the input ended
    at_end_mark,         // blanks consumed, then the end mark is next
    token_ahead,         // the next byte is a token byte
};

// Consumes the blanks ahead, across lines and refills, and never the end
// mark.
Skip skip_blanks();

// Collects the longest run of token bytes, at most TOKEN_MAX of them, and
// returns its length; the byte that ends it stays unread.
int32_t collect_token(uint8_t token[TOKEN_MAX]);
