// The step that leaves the processor faults to the system once a run
// begins to end. It is the same for a program and for a test over the fake
// of the other system calls: the fault handlers that it takes away are
// real in both.

#include "platform.hpp"

#include <csignal>

void system_leave_fault_signals()
{
    struct sigaction original { };
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    sigset_t faults;
    sigemptyset(&faults);
    for (int signal : FAULT_SIGNALS) {
        sigaction(signal, &original, nullptr);
        sigaddset(&faults, signal);
    }
    sigprocmask(SIG_UNBLOCK, &faults, nullptr);
}
