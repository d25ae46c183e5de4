// Failure reports, shared by console failures and processor faults.
#pragma once

#include "console_text.hpp"

#include <cstdint>

// The stack the main program runs on, from its lowest usable address up to
// its base. Frame walks never leave it.
struct ProgramStack {
    uintptr_t low;
    uintptr_t base;
};
extern ProgramStack program_stack;

// A frame as the frame pointer chain lays it out: the caller's frame, then
// the return address into the caller.
struct Frame {
    const Frame* caller;
    uintptr_t return_address;
};

// Writes "Runtime error N at $location", "  $location", one "  $" line per
// caller and an empty line, each line handed over at its end.
void write_failure_report(
    TextStream& stream, uint16_t number, uintptr_t location, const uintptr_t* callers, int32_t count);

// Writes the report of the failure RUN_ERROR recorded, if there is one.
void write_recorded_failure();
