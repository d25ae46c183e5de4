// Run-time failures of console operations: the failure paths of CHECK_IO
// and RUN_ERROR, and the failure report with its walk over the calling frames.

#include "failures.hpp"

ProgramStack program_stack;

struct RecordedFailure {
    bool present;
    uint16_t number;
    uintptr_t location;
    const Frame* frame;
};
static RecordedFailure recorded;

static constexpr int32_t CALLERS_MAX = 9;

// The failure call of CHECK_IO and of RUN_ERROR(number) returns to the
// failing location, and the frame link that this routine's prologue saved
// is the failing routine's frame. Referenced only from assembly, so kept
// even where no C++ code calls them.
[[gnu::used]] void check_io_failed()
{
    uint16_t number = pending_failure;
    pending_failure = 0;
    const Frame* own = static_cast<const Frame*>(__builtin_frame_address(0));
    (RUN_ERROR)(number, __builtin_return_address(0), own->caller);
}

[[gnu::used]] void run_error_found(uint16_t number)
{
    const Frame* own = static_cast<const Frame*>(__builtin_frame_address(0));
    (RUN_ERROR)(number, __builtin_return_address(0), own->caller);
}

void(RUN_ERROR)(uint16_t number, const void* location, const void* frame)
{
    recorded.present = true;
    recorded.number = number;
    recorded.location = reinterpret_cast<uintptr_t>(location);
    recorded.frame = static_cast<const Frame*>(frame);
    END_PROGRAM(number);
}

static void write_address_line(TextStream& stream, std::string_view lead, uintptr_t address)
{
    static const char HEX[] = "0123456789ABCDEF";
    char digits[16];
    for (int i = 15; i >= 0; --i) {
        digits[i] = HEX[address & 15];
        address >>= 4;
    }
    WRITE_TEXT(stream, 0, lead);
    WRITE_TEXT(stream, 0, std::string_view(digits, 16));
}

void write_failure_report(
    TextStream& stream, uint16_t number, uintptr_t location, const uintptr_t* callers, int32_t count)
{
    WRITE_TEXT(stream, 0, "Runtime error ");
    WRITE_INTEGER(stream, 0, number);
    write_address_line(stream, " at $", location);
    END_LINE(stream);
    write_address_line(stream, "  $", location);
    END_LINE(stream);
    for (int32_t i = 0; i < count; ++i) {
        write_address_line(stream, "  $", callers[i]);
        END_LINE(stream);
    }
    END_LINE(stream);
}

// The callers above the recorded frame, innermost first, up to and
// including the return into the start-up code, whose frame link is 0.
[[gnu::noinline]] static int32_t walk_callers(const Frame* current, uintptr_t callers[CALLERS_MAX])
{
    uintptr_t lower = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    int32_t count = 0;
    while (count < CALLERS_MAX) {
        uintptr_t at = reinterpret_cast<uintptr_t>(current);
        if (at <= lower || at >= program_stack.base)
            break;
        uintptr_t return_address = current->return_address;
        const Frame* caller = current->caller;
        lower = at;
        if (return_address == 0)
            break;
        callers[count++] = return_address;
        if (caller == nullptr)
            break;
        current = caller;
    }
    return count;
}

void write_recorded_failure()
{
    if (!recorded.present)
        return;
    uintptr_t callers[CALLERS_MAX];
    int32_t count = walk_callers(recorded.frame, callers);
    write_failure_report(ERROR_REPORT, recorded.number, recorded.location, callers, count);
}
