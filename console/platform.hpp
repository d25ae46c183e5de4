// The system calls behind the layer's reads, writes and exit, the start-up
// step that keeps a failed write from ending the process, and the step that
// leaves the processor faults to the system once the run begins to end.
// The buffers, conversions and reports reach the system only through these;
// the process entry (startup.cpp) and the fault handler (faults.cpp) make
// their own calls for the stacks and for installing the fault handler.
#pragma once

#include <csignal>
#include <cstdint>

// The signals of the processor faults.
inline constexpr int FAULT_SIGNALS[] = {SIGFPE, SIGSEGV, SIGILL, SIGBUS};

// Done once at the process entry: a closed pipe on a standard stream, or a
// file at its size limit, must show as a failed write, not end the process.
void system_start();

// Asks for at most size bytes of the handle. Returns the number delivered;
// 0 is the end of the input. A read interrupted by a signal is made again;
// on a non-blocking handle with nothing to read yet, it waits until there
// is. A broken pipe is the end of the input. Any other failure delivers 0
// and puts its failure number into failure.
int32_t system_read(int handle, uint8_t* buffer, int32_t size, uint16_t& failure);

// Offers size bytes (at least 1) to the handle. Returns how many the system
// took, 0 to size, or -1 when the write failed. A write interrupted by a
// signal before it took anything is made again; on a non-blocking handle
// with no room yet, it waits until there is. A terminal or a socket may
// take fewer than offered: the caller offers the rest again.
int32_t system_write(int handle, const uint8_t* bytes, int32_t size);

// Gives every fault signal the system's default effect and unblocks it.
// Done where a run begins to end (the start of END_PROGRAM, of a fault
// report): from then on a processor fault, or a fault signal that another
// process sends, ends the process at once, with no report.
void system_leave_fault_signals();

// Ends the process with the status; a status above 255 exits with 255.
[[noreturn]] void system_exit(int32_t status);

// The failure number of a system error code.
uint16_t failure_from_error(int error);
