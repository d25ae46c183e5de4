// The console text layer: every read, write, line end and console failure
// of the programs goes through the operations declared here. A processor
// fault goes to the layer's fault handler instead.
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
// only START_PROGRAM and the failure path of CHECK_IO clear it.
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

// Records the failure and ends the run through END_PROGRAM (its report
// goes to standard error). Named in parentheses, so that the one-argument
// RUN_ERROR below does not take it.
[[noreturn]] void(RUN_ERROR)(uint16_t number, const void* location, const void* frame);

// The failure paths of CHECK_IO and of RUN_ERROR(number), reached only by
// the call instruction that those two lay into the calling routine. Each
// takes the failing location from its return address and the calling
// routine's frame from the frame link its own prologue saves, so they are
// ordinary routines with a frame: never inlined, never cold.
extern "C" [[noreturn, gnu::noinline]] void check_io_failed();
extern "C" [[noreturn, gnu::noinline]] void run_error_found(uint16_t number);

// Both are written out in assembly so that every use gets a call
// instruction of its own, in line, in the routine that uses it:
//
// - The return address of that call is the failing location, so it must
//   lie inside the calling routine, right after the failing check. Left to
//   itself a compiler merges the failure calls of a routine into one, lays
//   it out as the routine's last instruction or moves it into a separate
//   cold part. An asm statement is kept or copied only as a whole, and the
//   site number (a comment in the assembly, another one at every use) makes
//   every use differ from every other, so that no two are merged either.
//   Nothing marks the path as cold or as one that does not return.
// - The frame is an input of the statement, so the routine's frame is set
//   up before every check, also one that comes before the routine's first
//   call: the report's walk starts from the frame link the callee saves.
// - The call never returns, so it may push over the red zone of a routine
//   that keeps data below its stack pointer. It realigns the stack to 16
//   bytes first, as the callee expects at every call; the frame pointer
//   stays the routine's own, which is where the report's walk begins.
// - The symbols are named through the PLT, which serves the static and the
//   position-independent programs alike; the pending number is a memory
//   operand, addressed as the compiler addresses any global.

// The check after every console call: one comparison and a branch around
// the failure call when nothing is pending. The return address of the call
// is the code right after the check, the start of the next statement.
#define CHECK_IO()                                                                                                     \
    asm volatile("cmpw $0, %[pending]\n\t"                                                                             \
                 "je 1f\n\t"                                                                                           \
                 "andq $-16, %%rsp\n\t"                                                                                \
                 "call check_io_failed@PLT\n"                                                                          \
                 "1:\t# check %c[site]"                                                                                \
                 :                                                                                                     \
                 : [pending] "m"(pending_failure), [site] "i"(__COUNTER__), [frame] "r"(__builtin_frame_address(0))    \
                 : "cc", "memory")

// Ends the run with a failure that the calling routine found itself,
// reported as a console failure at this statement. The ud2 after the call
// is never reached; it keeps the call from being the routine's last
// instruction, so that the return address, the failing location, is the
// ud2 itself, inside the routine. The statement is not marked as one that
// does not return: code that the compiler knows cannot be reached tends to
// be laid out after the routine or in its cold part, and the ud2 stops any
// return anyway.
#define RUN_ERROR(number)                                                                                              \
    asm volatile("andq $-16, %%rsp\n\t"                                                                                \
                 "call run_error_found@PLT\n\t"                                                                        \
                 "ud2\t# failure %c[site]"                                                                             \
                 :                                                                                                     \
                 : "D"(static_cast<uint32_t>(static_cast<uint16_t>(number))), [site] "i"(__COUNTER__),                 \
                 [frame] "r"(__builtin_frame_address(0))                                                               \
                 : "cc", "memory")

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
