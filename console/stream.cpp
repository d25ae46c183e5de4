// The writing half of the layer: the 256-byte buffer of a writing stream,
// its hand-over to the system, and the write operations of a statement but
// WRITE_REAL, which real_writer.cpp holds. The four streams and the pending
// failure number are defined here too.

#include "stream.hpp"

#include "platform.hpp"

#include <cstring>

TextStream INPUT;
TextStream OUTPUT;
TextStream OUTPUT_REPORT;
TextStream ERROR_REPORT;
uint16_t pending_failure;

static const uint8_t LINE_END[2] = {13, 10};
static const uint8_t BLANKS[STREAM_BUFFER_SIZE] = {
#define BLANK8 ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '
#define BLANK64 BLANK8, BLANK8, BLANK8, BLANK8, BLANK8, BLANK8, BLANK8, BLANK8
    BLANK64, BLANK64, BLANK64, BLANK64
#undef BLANK64
#undef BLANK8
};

void stream_hand_over(TextStream& stream)
{
    // A pipe or a file takes the whole buffer at once. A terminal or a
    // socket may take a part now and the rest later (when it is full and
    // the program is stopped, say): that is no refusal, so the rest is
    // offered again. Only a write that fails or takes nothing ends it.
    int32_t taken = 0;
    while (taken < stream.end) {
        int32_t put = system_write(stream.handle, stream.buffer + taken, stream.end - taken);
        if (put <= 0) {
            pending_failure = 101;
            break;
        }
        taken += put;
    }
    stream.end = 0;  // after a failure, the bytes not taken are dropped
}

// Adds n bytes, handing over each time the buffer fills up before all of
// them are in. A buffer that becomes exactly full stays until later.
static void stream_add(TextStream& stream, const uint8_t* bytes, int32_t n)
{
    int32_t room = STREAM_BUFFER_SIZE - stream.end;
    while (room < n) {
        std::memcpy(stream.buffer + stream.end, bytes, static_cast<size_t>(room));
        stream.end = STREAM_BUFFER_SIZE;
        stream_hand_over(stream);
        bytes += room;
        n -= room;
        room = STREAM_BUFFER_SIZE;
    }
    std::memcpy(stream.buffer + stream.end, bytes, static_cast<size_t>(n));
    stream.end += n;
}

// Adds count blanks (byte 32) the same way, for any count.
static void stream_add_blanks(TextStream& stream, int64_t count)
{
    while (count > 0) {
        int32_t part = count < STREAM_BUFFER_SIZE ? static_cast<int32_t>(count) : STREAM_BUFFER_SIZE;
        stream_add(stream, BLANKS, part);
        count -= part;
    }
}

[[gnu::noinline]] static void put_padded_text(TextStream& stream, int32_t width, const uint8_t* text, int32_t length)
{
    if (length < width)
        stream_add_blanks(stream, static_cast<int64_t>(width) - length);
    stream_add(stream, text, length);
}

void stream_put_text(TextStream& stream, int32_t width, const uint8_t* text, int32_t length)
{
    // The common case, a short item that fits: copied in place.
    if (length >= width && length <= STREAM_BUFFER_SIZE - stream.end) {
        uint8_t* to = stream.buffer + stream.end;
        for (int32_t k = 0; k < length; ++k)
            to[k] = text[k];
        stream.end += length;
        return;
    }
    put_padded_text(stream, width, text, length);
}

void WRITE_TEXT(TextStream& stream, int32_t width, std::string_view text)
{
    if (pending_failure != 0)
        return;
    stream_put_text(stream, width, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

// The decimal digits of magnitude, written backwards from the end of text;
// returns where they start. Two digits per division while the value fits
// in 32 bits, which is every value the programs write.
static int32_t decimal_digits(uint64_t magnitude, uint8_t* text, int32_t end)
{
    static const char PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    while (magnitude > UINT32_MAX) {
        text[--end] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    }
    uint32_t small = static_cast<uint32_t>(magnitude);
    while (small >= 100) {
        size_t pair = small % 100;
        small /= 100;
        text[--end] = static_cast<uint8_t>(PAIRS[2 * pair + 1]);
        text[--end] = static_cast<uint8_t>(PAIRS[2 * pair]);
    }
    if (small >= 10) {
        size_t pair = small;
        text[--end] = static_cast<uint8_t>(PAIRS[2 * pair + 1]);
        text[--end] = static_cast<uint8_t>(PAIRS[2 * pair]);
    } else {
        text[--end] = static_cast<uint8_t>('0' + small);
    }
    return end;
}

void WRITE_INTEGER(TextStream& stream, int32_t width, int64_t value)
{
    if (pending_failure != 0)
        return;
    // The magnitude as unsigned, so that -2^63 needs no special case.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint8_t text[20];
    int32_t start = decimal_digits(magnitude, text, 20);
    if (value < 0)
        text[--start] = '-';
    stream_put_text(stream, width, text + start, 20 - start);
}

[[gnu::noinline]] static void put_padded_char(TextStream& stream, int32_t width, char c)
{
    if (width > 1)
        stream_add_blanks(stream, width - 1);
    if (stream.end == STREAM_BUFFER_SIZE)
        stream_hand_over(stream);
    stream.buffer[stream.end++] = static_cast<uint8_t>(c);
}

void WRITE_CHAR(TextStream& stream, int32_t width, char c)
{
    if (pending_failure != 0)
        return;
    if (width <= 1 && stream.end < STREAM_BUFFER_SIZE) {
        stream.buffer[stream.end++] = static_cast<uint8_t>(c);
        return;
    }
    put_padded_char(stream, width, c);
}

void END_WRITE(TextStream& stream)
{
    stream_hand_over(stream);
}

void END_LINE(TextStream& stream)
{
    if (pending_failure != 0)
        return;
    stream_add(stream, LINE_END, 2);
    stream_hand_over(stream);
}
