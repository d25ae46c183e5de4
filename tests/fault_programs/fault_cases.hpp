// The cases of fault_probe, each by the number that the probe reads first:
// the probe switches on them, and its tests write them as its input.
#pragma once

#include <cstdint>

enum class ProbeCase : int16_t {
    zero_divided_by_zero = 1,
    one_divided_by_zero = 2,
    infinity_divided_by_zero = 3,  // no trap: an infinity
    overflow = 4,
    subnormal_result = 5,  // no trap
    square_root_of_minus_one = 6,
    square_root_of_minus_zero = 7,  // no trap: -0
    nan_compared_for_equality = 8,
    integer_division_by_zero = 9,
    null_store = 10,
    unbounded_recursion = 11,
    divide_in_procedure = 12,    // writes where the procedure returns to, then divides 1 by 0
    divide_between_writes = 13,  // writes "abc", divides 1 by 0, then writes "def"
    two_procedures_deep = 14,    // 0 / 0 in INNER, which OUTER calls
    read_in_procedure = 15,      // writes where the procedure returns to, then reads a number
    quiet_nan_arithmetic = 16,   // no trap: ordered comparisons of 0.1 and 1, then a NaN times 2
    nan_compared_for_less = 17,
    nan_compared_for_greater = 18,
    subnormal_operand = 19,      // no trap
    write_blocked_signals = 20,  // writes which fault signals are blocked
    undefined_instruction = 21,
    read_beyond_mapped_file = 22,               // a bus error
    most_of_the_stack_reserve = 23,             // no fault: all of the stack reserve but its last 16 KiB
    zero_divided_by_zero_a_mebibyte_deep = 24,  // 0 / 0 at the bottom of a recursion that uses 1 MiB
};
