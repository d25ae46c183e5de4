// The first and the last statement of every main program, and the
// floating-point controls that the first one sets (the fault handler sets
// them again after some faults). The last one leaves the processor faults
// to the system before it writes anything, so that a run ends once.

#include "program.hpp"
#include "console_text.hpp"
#include "failures.hpp"
#include "platform.hpp"
#include "stream.hpp"

static int32_t exit_status;

void set_floating_point_controls()
{
    const uint16_t x87_control = 0x1332;
    const uint32_t sse_control = 0x1900;
    asm volatile("fninit\n\tfldcw %0" : : "m"(x87_control));
    asm volatile("ldmxcsr %0" : : "m"(sse_control));
}

static void open_stream(TextStream& stream, int handle)
{
    stream.handle = handle;
    stream.end = 0;
    stream.pos = 0;
}

void START_PROGRAM()
{
    set_floating_point_controls();
    open_stream(INPUT, 0);
    open_stream(OUTPUT, 1);
    open_stream(OUTPUT_REPORT, 1);
    open_stream(ERROR_REPORT, 2);
    pending_failure = 0;
}

// Writes a stream out, unless a failure is pending.
static void write_out(TextStream& stream)
{
    if (pending_failure == 0)
        stream_hand_over(stream);
}

// The run is ended once: from its first step on, a processor fault in the
// work of ending it has the system's default effect, with no report and
// no second end.
void END_PROGRAM(int32_t status)
{
    system_leave_fault_signals();
    exit_status = status;
    write_recorded_failure();
    write_out(OUTPUT);
    write_out(OUTPUT_REPORT);
    write_out(ERROR_REPORT);
    system_exit(exit_status);
}
