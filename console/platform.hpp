// The few system services the layer needs, in one place. Everything above
// this file is plain buffer and number work; everything below is POSIX.
#pragma once

#include <cstdint>

// Done once at the process entry: a closed pipe on a standard stream, or a
// file at its size limit, must show as a failed write, not end the process.
void system_start();

// Asks for at most size bytes of the handle. Returns the number delivered;
// 0 is the end of the input. A read that fails delivers 0 and puts its
// failure number into failure.
int32_t system_read(int handle, uint8_t* buffer, int32_t size, uint16_t& failure);

// Offers size bytes (at least 1) to the handle in one write. Returns how
// many the system took, 0 to size, or -1 when the write failed. A terminal
// or a socket may take fewer than offered and the rest later.
int32_t system_write(int handle, const uint8_t* bytes, int32_t size);

// Ends the process with the status; a status above 255 exits with 255.
[[noreturn]] void system_exit(int32_t status);

// The failure number of a system error code.
uint16_t failure_from_error(int error);
