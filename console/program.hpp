// Start and exit of a run, as the fault handler needs them beside
// START_PROGRAM and END_PROGRAM.
#pragma once

// Sets the floating-point controls: traps on invalid operation, division by
// zero and overflow; round to nearest; no flush to zero.
void set_floating_point_controls();
