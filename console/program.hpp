// The floating-point set-up of START_PROGRAM, which the fault handler also
// makes after a floating-point fault or an undefined instruction.
#pragma once

// Sets the floating-point controls: traps on invalid operation, division by
// zero and overflow; round to nearest; no flush to zero.
void set_floating_point_controls();
