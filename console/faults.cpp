// Processor faults. A trap arrives as a signal on its own stack; the handler
// sorts it into its failure number, walks the frame chain from the faulting
// routine, writes the report to standard output and ends the run. A fault
// signal that a process sent rather than the processor raised gets the
// system's default effect, with no report. From the start of a report, and
// from the start of END_PROGRAM, every fault signal gets that effect too.

#include "faults.hpp"

#include "console_text.hpp"
#include "failures.hpp"
#include "platform.hpp"
#include "program.hpp"

#include <csignal>
#include <ucontext.h>

static constexpr int32_t BACK_TRACE_MAX = 16;

alignas(16) static uint8_t signal_stack[64 * 1024];
static uintptr_t guard_low;
static uintptr_t guard_high;

// The first exception flag set in MXCSR, in the order invalid operation,
// denormal operand, division by zero, overflow, underflow, inexact.
static uint16_t number_by_flags(uint32_t mxcsr)
{
    static const uint16_t BY_FLAG[6] = {207, 206, 208, 205, 206, 207};
    for (int flag = 0; flag < 6; ++flag)
        if (mxcsr & (1u << flag))
            return BY_FLAG[flag];
    return 255;
}

static uint32_t saved_mxcsr(const ucontext_t* context)
{
    return context->uc_mcontext.fpregs != nullptr ? context->uc_mcontext.fpregs->mxcsr : 0;
}

static uint16_t fault_number(int signal, const siginfo_t* info, const ucontext_t* context)
{
    switch (signal) {
    case SIGFPE:
        switch (info->si_code) {
        case FPE_FLTINV:
        case FPE_FLTRES:
            return 207;
        case FPE_FLTDIV:
            return 208;
        case FPE_FLTOVF:
            return 205;
        case FPE_FLTUND:
            return 206;
        case FPE_FLTSUB:
            return 201;
        case FPE_INTDIV:
            return 200;
        case FPE_INTOVF:
            return 215;
        default:
            return number_by_flags(saved_mxcsr(context));
        }
    case SIGSEGV: {
        uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
        return address >= guard_low && address < guard_high ? 202 : 216;
    }
    case SIGILL:
        return info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? 218 : 216;
    case SIGBUS:
        return 216;
    default:
        return 255;
    }
}

// Faults after which the floating-point unit is set up afresh.
static bool resets_unit(int signal, const siginfo_t* info)
{
    if (signal == SIGILL)
        return true;
    return signal == SIGFPE && info->si_code != FPE_INTDIV && info->si_code != FPE_INTOVF &&
        info->si_code != FPE_FLTSUB;
}

static bool inside_stack(uintptr_t frame)
{
    return frame >= program_stack.low && frame + sizeof(Frame) <= program_stack.base && frame % 8 == 0;
}

// The return addresses above the faulting routine, innermost first. The
// walk ends where a frame link is 0; the returns into the start-up code of
// a fault in the main program itself are left out.
static int32_t back_trace(uintptr_t frame_pointer, uintptr_t trace[BACK_TRACE_MAX])
{
    int32_t count = 0;
    while (inside_stack(frame_pointer)) {
        const Frame* frame = reinterpret_cast<const Frame*>(frame_pointer);
        uintptr_t link = reinterpret_cast<uintptr_t>(frame->caller);
        if (frame->return_address == 0)
            break;
        if (link != 0 || count > 0)
            trace[count++] = frame->return_address;
        if (link == 0 || count == BACK_TRACE_MAX || link <= frame_pointer)
            break;
        frame_pointer = link;
    }
    return count;
}

static void handle_fault(int signal, siginfo_t* info, void* raw_context)
{
    // From the start of a report on, every fault signal has the system's
    // default effect and is let through: one that another process sends
    // ends the run at once, also while the report waits for a full pipe,
    // and a fault of the report's own writing ends it without a second
    // report. END_PROGRAM, which ends the run after the report, does the
    // same again.
    system_leave_fault_signals();
    // Sent by kill, sigqueue or tkill: the code says who, and is at most 0.
    // That is no fault of the processor: the signal gets its default effect,
    // as if no handler were installed.
    if (info->si_code <= 0) {
        raise(signal);
        return;
    }
    const ucontext_t* context = static_cast<const ucontext_t*>(raw_context);
    uint16_t number = fault_number(signal, info, context);
    uintptr_t location = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
    uintptr_t trace[BACK_TRACE_MAX];
    int32_t count = back_trace(static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RBP]), trace);
    if (resets_unit(signal, info))
        set_floating_point_controls();
    write_failure_report(OUTPUT_REPORT, number, location, trace, count);
    END_PROGRAM(number);
}

void install_fault_handlers(uintptr_t guard, uintptr_t guard_size)
{
    guard_low = guard;
    guard_high = guard + guard_size;

    stack_t own_stack{};
    own_stack.ss_sp = signal_stack;
    own_stack.ss_size = sizeof signal_stack;
    sigaltstack(&own_stack, nullptr);

    struct sigaction action { };
    action.sa_sigaction = handle_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Only the fault signals wait, until the handler has given them their
    // default effect: Ctrl-C, a hang-up or a termination still end a run
    // whose report is stuck on a full pipe.
    sigset_t faults;
    sigemptyset(&faults);
    for (int signal : FAULT_SIGNALS)
        sigaddset(&faults, signal);
    action.sa_mask = faults;
    for (int signal : FAULT_SIGNALS)
        sigaction(signal, &action, nullptr);
    // A mask survives exec: a parent that blocked these would have a fault
    // end the run by the signal, without its report. Only they are
    // unblocked; the rest of the mask stays as the parent left it.
    sigprocmask(SIG_UNBLOCK, &faults, nullptr);
}
