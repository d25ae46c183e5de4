/* The set-up a console program of this project makes at entry, for the C
 * references of the benchmarks: SIGPIPE and SIGXFSZ ignored, the guard
 * below the main program's stack, the signal stack and the four fault
 * handlers, which block only the fault signals, then those signals
 * unblocked. */

#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static unsigned char stack_area[64 * 1024 + 16 * 1024 * 1024] __attribute__((aligned(4096)));
static unsigned char signal_stack[64 * 1024];

static void on_fault(int signal, siginfo_t* info, void* context)
{
    (void)signal, (void)info, (void)context;
    _exit(255);
}

static void set_up(void)
{
    struct sigaction ignore, fault;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, 0);
    sigaction(SIGXFSZ, &ignore, 0);
    mprotect(stack_area, 64 * 1024, PROT_NONE);
    stack_t own = {.ss_sp = signal_stack, .ss_size = sizeof signal_stack};
    sigaltstack(&own, 0);
    sigset_t faults;
    sigemptyset(&faults);
    sigaddset(&faults, SIGFPE);
    sigaddset(&faults, SIGSEGV);
    sigaddset(&faults, SIGILL);
    sigaddset(&faults, SIGBUS);
    memset(&fault, 0, sizeof fault);
    fault.sa_sigaction = on_fault;
    fault.sa_flags = SA_SIGINFO | SA_ONSTACK;
    fault.sa_mask = faults;
    sigaction(SIGFPE, &fault, 0);
    sigaction(SIGSEGV, &fault, 0);
    sigaction(SIGILL, &fault, 0);
    sigaction(SIGBUS, &fault, 0);
    sigprocmask(SIG_UNBLOCK, &faults, 0);
}
