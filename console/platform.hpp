// The few system services the layer needs, in one place. Everything above
// this file is plain buffer and number work; everything below is POSIX.
#pragma once

#include <cstdint>

// Done once at the process entry: a closed pipe on a standard stream must
// show as a failed write, not end the process.
void system_start();

// Asks for at most size bytes of the handle. Returns the number delivered;
// 0 is the end of the input. A read that fails delivers 0 and puts its
// failure number into failure.
int32_t system_read(int handle, uint8_t* buffer, int32_t size, uint16_t& failure);

// Writes size bytes; true when the system took all of them.
bool system_write(int handle, const uint8_t* bytes, int32_t size);

// Ends the process with the status; a status above 255 exits with 255.
[[noreturn]] void system_exit(int32_t status);

// The failure number of a system error code.
uint16_t failure_from_error(int error);
