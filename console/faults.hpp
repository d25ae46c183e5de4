// Processor faults: the handler that turns a trap into its report.
#pragma once

#include <cstdint>

// Installs the handler for every processor fault, on a signal stack of its
// own so that a stack overflow can still be reported, and unblocks those
// signals. guard and guard_size give the region below the main program's
// stack.
void install_fault_handlers(uintptr_t guard, uintptr_t guard_size);
