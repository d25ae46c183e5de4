// A program built only for the tests: it reads a case number and then
// meets one processor fault (or one operation that must not trap), in the
// main program or in a procedure. Two cases do neither: one reads a number
// in a procedure, where a malformed one is a console failure, and one
// writes which fault signals are blocked. fault_cases.hpp names the cases.

#include "console_text.hpp"
#include "fault_cases.hpp"

#include <bit>
#include <cmath>
#include <csignal>
#include <sys/mman.h>

static volatile double zero = 0.0;
static volatile double one = 1.0;
static volatile double minus_one = -1.0;
static volatile double huge = 1.0e308;
static volatile double tiny = 1.0e-300;
static volatile double smallest = 4.9406564584124654e-324;  // the least subnormal
static volatile double quiet_nan = std::bit_cast<double>(uint64_t{0x7FF8000000000000});
static volatile double result;
static volatile int16_t integer_zero = 0;
static volatile int16_t integer_result;
static int* volatile null_pointer = nullptr;
static volatile int32_t keep_going = 1;
static int16_t which;

// Writes an address as 16 upper-case hexadecimal digits.
[[gnu::noinline]] static void WRITE_ADDRESS(uintptr_t address)
{
    for (int shift = 60; shift >= 0; shift -= 4) {
        WRITE_CHAR(OUTPUT, 0, "0123456789ABCDEF"[(address >> shift) & 15]);
        CHECK_IO();
    }
}

[[gnu::noinline]] static int32_t DEEP(int32_t depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (keep_going == 0)
        return depth;
    return DEEP(depth + 1) + pad[0];
}

// Divides by zero after writing, as an unfinished statement, where it
// returns to.
[[gnu::noinline]] static void DIVIDE_IN_PROCEDURE()
{
    WRITE_ADDRESS(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    result = one / zero;
}

// Two procedures deep: OUTER calls INNER, which divides and then writes,
// as most procedures do.
[[gnu::noinline]] static void INNER()
{
    result = zero / zero;
    WRITE_TEXT(OUTPUT, 0, "not reached");
    CHECK_IO();
}

[[gnu::noinline]] static void OUTER()
{
    INNER();
}

// A malformed number read inside a procedure; writes where it returns to
// first, in a statement of its own.
[[gnu::noinline]] static void READ_IN_PROCEDURE()
{
    WRITE_ADDRESS(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    END_WRITE(OUTPUT);
    CHECK_IO();
    int64_t value = READ_INTEGER();
    CHECK_IO();
    which = static_cast<int16_t>(value);
}

// Calls itself, a page of locals a level, until the levels below start
// take up at least used bytes of the stack; returns the levels it made.
[[gnu::noinline]] static int32_t USE_STACK(uintptr_t start, uintptr_t used)
{
    volatile char page[4096];
    page[0] = 1;
    page[sizeof page - 1] = 1;
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (start - here >= used)
        return page[0];
    return USE_STACK(start, used) + page[sizeof page - 1];
}

// Calls itself as USE_STACK does, and divides 0 by 0 in the level whose
// levels below start take up at least used bytes of the stack.
[[gnu::noinline]] static int32_t DIVIDE_DEEP_IN_STACK(uintptr_t start, uintptr_t used)
{
    volatile char page[4096];
    page[0] = 1;
    page[sizeof page - 1] = 1;
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (start - here >= used) {
        result = zero / zero;
        return page[0];
    }
    return DIVIDE_DEEP_IN_STACK(start, used) + page[sizeof page - 1];
}

// Reads a page of a shared mapping that lies wholly beyond the end of its
// (empty) file: the system cannot serve the access.
[[gnu::noinline]] static void READ_BEYOND_MAPPED_FILE()
{
    int file = memfd_create("probe", 0);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0);
    if (file >= 0 && page != MAP_FAILED)
        result = *static_cast<volatile char*>(page);
}

// Writes, for SIGFPE, SIGSEGV, SIGILL, SIGBUS and SIGINT in turn, 1 when
// the signal is blocked and 0 when not, each followed by a blank.
[[gnu::noinline]] static void WRITE_BLOCKED_SIGNALS()
{
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    for (int signal : {SIGFPE, SIGSEGV, SIGILL, SIGBUS, SIGINT}) {
        WRITE_INTEGER(OUTPUT, 0, sigismember(&mask, signal));
        CHECK_IO();
        WRITE_CHAR(OUTPUT, 0, ' ');
        CHECK_IO();
    }
}

void main_program()
{
    START_PROGRAM();

    int64_t value = READ_INTEGER();
    CHECK_IO();
    which = static_cast<int16_t>(value);

    switch (static_cast<ProbeCase>(which)) {
    case ProbeCase::zero_divided_by_zero:
        result = zero / zero;
        break;
    case ProbeCase::one_divided_by_zero:
        result = one / zero;
        break;
    case ProbeCase::infinity_divided_by_zero:
        result = std::bit_cast<double>(uint64_t{0x7FF0000000000000}) / zero;  // an infinity divided by 0
        break;
    case ProbeCase::overflow:
        result = huge * 10.0;
        break;
    case ProbeCase::subnormal_result:
        result = tiny / 1.0e10;  // a subnormal, no trap
        break;
    case ProbeCase::square_root_of_minus_one:
        result = std::sqrt(minus_one);
        break;
    case ProbeCase::square_root_of_minus_zero:
        result = std::sqrt(-zero);
        break;
    case ProbeCase::nan_compared_for_equality:
        result = quiet_nan;
        if (REAL_EQUAL(result, result))
            result = 1.0;
        break;
    case ProbeCase::integer_division_by_zero:
        integer_result = static_cast<int16_t>(which / integer_zero);
        break;
    case ProbeCase::null_store:
        *null_pointer = 1;
        break;
    case ProbeCase::unbounded_recursion:
        result = DEEP(0);
        break;
    case ProbeCase::divide_in_procedure:
        DIVIDE_IN_PROCEDURE();
        break;
    case ProbeCase::divide_between_writes:
        WRITE_TEXT(OUTPUT, 0, "abc");
        CHECK_IO();
        result = one / zero;
        WRITE_TEXT(OUTPUT, 0, "def");
        CHECK_IO();
        END_LINE(OUTPUT);
        CHECK_IO();
        break;
    case ProbeCase::two_procedures_deep:
        OUTER();
        break;
    case ProbeCase::read_in_procedure:
        READ_IN_PROCEDURE();
        break;
    case ProbeCase::quiet_nan_arithmetic:
        result = 0.1 + static_cast<double>(which) * 0.0;
        if (REAL_LESS(result, one) && REAL_GREATER(one, result) && !REAL_EQUAL(result, one))
            result = quiet_nan * 2.0;  // a NaN times 2
        break;
    case ProbeCase::nan_compared_for_less:
        result = quiet_nan;
        if (REAL_LESS(result, one))
            result = 1.0;
        break;
    case ProbeCase::nan_compared_for_greater:
        result = quiet_nan;
        if (REAL_GREATER(one, result))
            result = 1.0;
        break;
    case ProbeCase::subnormal_operand:
        result = smallest * 3.0;  // a subnormal operand, used as it is
        break;
    case ProbeCase::write_blocked_signals:
        WRITE_BLOCKED_SIGNALS();
        break;
    case ProbeCase::undefined_instruction:
        asm volatile("ud2");  // an undefined instruction
        break;
    case ProbeCase::read_beyond_mapped_file:
        READ_BEYOND_MAPPED_FILE();
        break;
    case ProbeCase::most_of_the_stack_reserve:
        // All of the stack reserve but its last 16 KiB.
        USE_STACK(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), 16 * 1024 * 1024 - 16 * 1024);
        break;
    case ProbeCase::zero_divided_by_zero_a_mebibyte_deep:
        // 1 MiB deep: far from the stack's base, and within a thread's
        // stack of 8 MiB too.
        DIVIDE_DEEP_IN_STACK(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), uintptr_t{1024} * 1024);
        break;
    }

    WRITE_REAL(result, 1, 2);
    CHECK_IO();
    WRITE_CHAR(OUTPUT, 0, ' ');
    CHECK_IO();
    uint64_t bits = std::bit_cast<uint64_t>(static_cast<double>(result));
    WRITE_INTEGER(OUTPUT, 0, static_cast<int64_t>(bits >> 52));
    CHECK_IO();
    WRITE_CHAR(OUTPUT, 0, ' ');
    CHECK_IO();
    WRITE_INTEGER(OUTPUT, 0, (bits & ((uint64_t{1} << 52) - 1)) != 0 ? 1 : 0);
    CHECK_IO();
    END_LINE(OUTPUT);
    CHECK_IO();

    END_PROGRAM(0);
}
