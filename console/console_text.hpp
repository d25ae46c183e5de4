// The console text layer: every read, write, line end and run-time failure
// of the programs goes through the operations declared here.
//
// A program defines main_program(). The layer owns the process entry and
// calls main_program() inside its guard frame with a frame link of 0; the
// main program's first statement is START_PROGRAM() and its last is
// END_PROGRAM(0). Every console call is followed by CHECK_IO().
#pragma once

#include <cstdint>
#include <string_view>

// One buffered stream over a standard handle. A writing stream uses `end`
// as its fill count; the input stream uses `end` as the data end and `pos`
// as the read position.
struct TextStream {
    int handle;
    int32_t end;
    int32_t pos;
    uint8_t buffer[256];
};

inline constexpr int32_t STREAM_BUFFER_SIZE = 256;

extern TextStream INPUT;          // standard input
extern TextStream OUTPUT;         // standard output: every write of a program
extern TextStream OUTPUT_REPORT;  // standard output: processor fault reports
extern TextStream ERROR_REPORT;   // standard error: console failure reports

// The pending failure number, 0 meaning none. Console operations set it;
// only CHECK_IO clears it.
extern uint16_t pending_failure;

// Defined by each program.
void main_program();

// Start and exit.
void START_PROGRAM();
[[noreturn]] void END_PROGRAM(int32_t status);

// Writing. A write statement is one value operation per item, then
// END_WRITE or END_LINE.
void WRITE_INTEGER(TextStream& stream, int32_t width, int64_t value);
void WRITE_CHAR(TextStream& stream, int32_t width, char c);
void WRITE_TEXT(TextStream& stream, int32_t width, std::string_view text);
void WRITE_REAL(double value, int32_t width, int32_t decimals);
void END_WRITE(TextStream& stream);
void END_LINE(TextStream& stream);

// Reading, always from standard input.
int64_t READ_INTEGER();
double READ_REAL();
void SKIP_LINE();
void END_READ();

// Failures.
[[noreturn]] void RUN_ERROR(uint16_t number, const void* location, const void* frame);

// Ends the run with a failure that the calling routine found itself,
// reported as a console failure at the point just after this call.
[[noreturn, gnu::noinline]] void RUN_ERROR(uint16_t number);
[[noreturn, gnu::noinline]] void check_io_failed();

// The check after every console call: one comparison when nothing is
// pending. The failure path is a real call, so its return address is the
// point just after the check and its caller's frame is the program's.
[[gnu::always_inline]] inline void CHECK_IO()
{
    if (pending_failure != 0) [[unlikely]]
        check_io_failed();
}

// Comparisons of reals. Each is one signalling comparison (comisd), which
// traps on a NaN operand like every other invalid operation. They are
// inlined, so the trapping instruction lies in the program's own code.
[[gnu::always_inline]] inline bool REAL_LESS(double a, double b)
{
    bool below;
    asm volatile("comisd %2, %1" : "=@ccb"(below) : "x"(a), "x"(b) : "cc");
    return below;
}

[[gnu::always_inline]] inline bool REAL_GREATER(double a, double b)
{
    bool above;
    asm volatile("comisd %2, %1" : "=@cca"(above) : "x"(a), "x"(b) : "cc");
    return above;
}

[[gnu::always_inline]] inline bool REAL_EQUAL(double a, double b)
{
    bool zero, parity;
    asm volatile("comisd %3, %2" : "=@ccz"(zero), "=@ccp"(parity) : "x"(a), "x"(b) : "cc");
    return zero && !parity;
}
