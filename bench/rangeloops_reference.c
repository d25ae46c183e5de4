/* The reference for rangeloops -32768 32766: a minimal statically linked C
 * program that makes the same system calls, one write per value (its digits
 * and a blank) and one per line end, after the same set-up at entry. */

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

static void value_statement(int value)
{
    char text[8];
    int at = 8;
    int magnitude = value < 0 ? -value : value;
    text[--at] = ' ';
    do
        text[--at] = (char)('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    if (value < 0)
        text[--at] = '-';
    write(1, text + at, (size_t)(8 - at));
}

int main(void)
{
    struct sigaction ignore, fault;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, 0);
    mprotect(stack_area, 64 * 1024, PROT_NONE);
    stack_t own = {.ss_sp = signal_stack, .ss_size = sizeof signal_stack};
    sigaltstack(&own, 0);
    memset(&fault, 0, sizeof fault);
    fault.sa_sigaction = on_fault;
    fault.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&fault.sa_mask);
    sigaction(SIGFPE, &fault, 0);
    sigaction(SIGSEGV, &fault, 0);
    sigaction(SIGILL, &fault, 0);
    sigaction(SIGBUS, &fault, 0);

    char in[256];
    read(0, in, sizeof in);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = -32768; i <= 32766; ++i)
            value_statement(i);
        if (pass < 2)
            write(1, "\r\n", 2);
    }
    _exit(0);
}
