// The reader over scripted deliveries. The first bytes of the input choose
// how the rest is cut into refills and which operations read it:
//   byte 0: the largest refill (low 3 bits), scripted ends of input and
//           failed reads between refills (bit 3), the seed of the cuts;
//   byte 1: how many operation bytes follow (low 4 bits, plus one);
//   then the operation bytes, four operations of 2 bits each, used in a
//   cycle; then the bytes standard input delivers.
// After each operation the buffer must hold the input's next unread bytes
// and byte 26 must never have been consumed. Where no end of input or
// failed read is scripted, what the operation consumed and gave must also
// follow from those bytes alone, however they were cut.

#include "console_text.hpp"
#include "fake_platform.hpp"
#include "integer_token.hpp"
#include "real_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t READ_FAILURE = 9;  // the number of a scripted failed read
constexpr int END = -1;               // no byte left: the end of the input

enum Operation { read_integer, read_real, skip_line, end_read };
const char* const NAMES[] = {"READ_INTEGER", "READ_REAL", "SKIP_LINE", "END_READ"};

const char* operation_name = "";
size_t operation_number = 0;

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "reader_fuzz: %s (operation %zu, %s)\n", what, operation_number, operation_name);
        abort();
    }
}

bool blank(int c)
{
    return c >= 0 && c <= 32 && c != 26;
}

bool token_byte(int c)
{
    return c >= 33;
}

// What an operation did, seen from the whole input.
struct Step {
    std::string consumed;  // the bytes it consumed
    int next;              // the next unread byte, or END
    uint16_t failure;      // what it left pending
    int reads;             // system reads it asked for
};

// Splits the consumed bytes into leading blanks and the rest.
void split_token(const Step& s, size_t& blanks, std::string& token)
{
    blanks = 0;
    while (blanks < s.consumed.size() && blank(static_cast<uint8_t>(s.consumed[blanks])))
        ++blanks;
    token = s.consumed.substr(blanks);
    for (char c : token)
        check(token_byte(static_cast<uint8_t>(c)), "a non-token byte after the blanks");
    check(token.size() <= 255, "token longer than 255 bytes");
    if (!token.empty() && token.size() < 255)
        check(!token_byte(s.next), "token stopped before a token byte");
}

void check_read_integer(const Step& s, int64_t value)
{
    size_t blanks;
    std::string token;
    split_token(s, blanks, token);
    if (token.empty()) {
        check(s.next == END || s.next == 26, "no token, yet something to read");
        check(value == 0 && s.failure == 0, "nothing to read is not 0");
        return;
    }
    int64_t expected = 0;
    bool well_formed = integer_from_token(
        reinterpret_cast<const uint8_t*>(token.data()), static_cast<int32_t>(token.size()), expected);
    check(s.failure == (well_formed ? 0 : 106), "wrong failure for the token");
    check(value == (well_formed ? expected : 0), "wrong value for the token");
}

void check_read_real(const Step& s, double value)
{
    size_t blanks;
    std::string token;
    split_token(s, blanks, token);
    uint64_t bits = std::bit_cast<uint64_t>(value);
    if (token.empty()) {
        check(s.next == END || s.next == 26, "no token, yet something to read");
        check(bits == 0, "no token is not +0.0");
        // Only blanks before the end of the input give 0.0 without failure.
        check(s.failure == (blanks > 0 && s.next == END ? 0 : 106), "wrong failure without a token");
        return;
    }
    RealConversion r = text_to_real(reinterpret_cast<const uint8_t*>(token.data()), static_cast<int32_t>(token.size()));
    check(s.failure == (r.position == 0 ? 0 : 106), "wrong failure for the token");
    check(bits == (r.position == 0 ? std::bit_cast<uint64_t>(r.value) : 0), "wrong value for the token");
}

void check_skip_line(const Step& s)
{
    const std::string& c = s.consumed;
    check(s.failure == 0, "line skip recorded a failure");
    size_t k = c.find_first_of("\r\n");
    if (k == std::string::npos) {
        check(s.next == END || s.next == 26, "line skip stopped inside a line");
    } else if (c[k] == '\n') {
        check(k + 1 == c.size(), "line skip went past a line feed");
    } else if (k + 1 == c.size()) {
        check(s.next != '\n', "line skip left the line feed after a carriage return");
    } else {
        check(k + 2 == c.size() && c[k + 1] == '\n', "line skip went past a carriage return");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t cuts = data[0];
    const size_t operation_bytes = (data[1] & 15u) + 1;
    if (size < 2 + operation_bytes)
        return 0;
    const uint8_t* operations = data + 2;
    // A few buffers' worth is enough; longer inputs only slow the run down.
    const std::string input(
        reinterpret_cast<const char*>(data + 2 + operation_bytes), std::min<size_t>(size - 2 - operation_bytes, 1024));
    const size_t first_end_mark = input.find('\x1a') == std::string::npos ? input.size() : input.find('\x1a');

    // The cuts: refills of 1 up to the chosen largest size, and with bit 3
    // now and then an end of input or a failed read between two of them.
    // After 100 cuts the rest goes as one delivery, in refills of 256: the
    // fake pays for every delivery on each read.
    static const size_t LARGEST[] = {1, 2, 3, 5, 16, 64, 200, 256};
    const size_t largest = LARGEST[cuts & 7];
    const bool interrupted = (cuts & 8) != 0;
    uint32_t state = (static_cast<uint32_t>(cuts) << 16) ^ static_cast<uint32_t>(input.size()) ^ 0x9E3779B9u;
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    std::vector<fake::Delivery> script;
    for (size_t at = 0; at < input.size();) {
        size_t n = script.size() < 100 ? 1 + random() % largest : input.size() - at;
        if (n > input.size() - at)
            n = input.size() - at;
        script.push_back({input.substr(at, n)});
        at += n;
        if (interrupted && random() % 8 == 0)
            script.push_back({"", static_cast<uint16_t>(random() % 2 == 0 ? 0 : READ_FAILURE)});
    }
    // later[i]: the bytes of the script from delivery i on.
    std::vector<size_t> later(script.size() + 1, 0);
    for (size_t i = script.size(); i-- > 0;)
        later[i] = later[i + 1] + script[i].bytes.size();
    fake::reset(script);
    // The fake drops each delivery once handed out, and trims the front one.
    auto undelivered = [&] {
        const std::vector<fake::Delivery>& left = fake::deliveries;
        return left.empty() ? 0 : left.front().bytes.size() + later[script.size() - left.size() + 1];
    };

    size_t consumed = 0;
    int idle = 0;
    const size_t limit = 2 * input.size() + 32;
    for (operation_number = 0; operation_number < limit; ++operation_number) {
        size_t slot = operation_number % (4 * operation_bytes);
        Operation op = static_cast<Operation>((operations[slot / 4] >> (2 * (slot % 4))) & 3);
        operation_name = NAMES[op];
        const size_t before = consumed;
        const int reads_before = fake::reads;
        int64_t integer = 0;
        double real = 0.0;
        switch (op) {
        case read_integer:
            integer = READ_INTEGER();
            break;
        case read_real:
            real = READ_REAL();
            break;
        case skip_line:
            SKIP_LINE();
            break;
        case end_read:
            END_READ();
            break;
        }
        const uint16_t failure = pending_failure;
        check(failure == 0 || failure == 106 || (interrupted && failure == READ_FAILURE), "unexpected failure number");
        if (failure == 106 || failure == READ_FAILURE)
            pending_failure = 0;

        check(INPUT.pos >= 0 && INPUT.pos <= INPUT.end && INPUT.end <= STREAM_BUFFER_SIZE, "buffer bounds broken");
        const size_t unread = static_cast<size_t>(INPUT.end - INPUT.pos);
        const size_t delivered = input.size() - undelivered();
        check(unread <= delivered, "more unread than delivered");
        consumed = delivered - unread;
        check(consumed >= before, "consumed count went back");
        check(consumed <= input.size(), "consumed more than the input");
        check(consumed <= first_end_mark, "byte 26 consumed");
        // A read over unread bytes would have lost them.
        check(std::memcmp(INPUT.buffer + INPUT.pos, input.data() + consumed, unread) == 0,
            "buffer does not hold the next input bytes");

        if (!interrupted) {
            Step s{input.substr(before, consumed - before),
                consumed < input.size() ? static_cast<uint8_t>(input[consumed]) : END, failure,
                fake::reads - reads_before};
            switch (op) {
            case read_integer:
                check_read_integer(s, integer);
                break;
            case read_real:
                check_read_real(s, real);
                break;
            case skip_line:
                check_skip_line(s);
                break;
            case end_read:
                check(s.consumed.empty() && s.reads == 0 && s.failure == 0, "END_READ did something");
                break;
            }
        }

        // Once everything is delivered and nothing moves, stop.
        idle = consumed == before && fake::deliveries.empty() ? idle + 1 : 0;
        if (idle > 8)
            break;
    }
    return 0;
}
