/* The floor of start-up cost: the few C library functions that the start-up
 * reference calls, each system call among them one raw system call
 * (sigemptyset, sigaddset, memset, memcpy and strlen are plain loops), and a process
 * entry of its own, so that a reference linked with this file and
 * -nostdlib runs no C library start-up at all and makes only the system
 * calls it asks for.
 *
 *   gcc -O2 -static -nostdlib -no-pie -fno-builtin -fno-tree-loop-distribute-patterns \
 *       -fno-stack-protector -DADDTWO startup_reference.c no_libc.c
 *
 * (-fno-tree-loop-distribute-patterns keeps the loops of memset and memcpy
 * from becoming calls to themselves.) */

#include <signal.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

static long system_call(long number, long a, long b, long c, long d)
{
    long result;
    register long r10 __asm__("r10") = d;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10) : "rcx", "r11", "memory");
    return result;
}

ssize_t read(int handle, void* buffer, size_t size)
{
    return system_call(SYS_read, handle, (long)buffer, (long)size, 0);
}

ssize_t write(int handle, const void* bytes, size_t size)
{
    return system_call(SYS_write, handle, (long)bytes, (long)size, 0);
}

void _exit(int status)
{
    for (;;)
        system_call(SYS_exit_group, status, 0, 0, 0);
}

int mprotect(void* address, size_t size, int protection)
{
    return (int)system_call(SYS_mprotect, (long)address, (long)size, protection, 0);
}

int sigaltstack(const stack_t* stack, stack_t* old)
{
    return (int)system_call(SYS_sigaltstack, (long)stack, (long)old, 0, 0);
}

int sigemptyset(sigset_t* set)
{
    unsigned char* bytes = (unsigned char*)set;
    for (size_t i = 0; i < sizeof *set; ++i)
        bytes[i] = 0;
    return 0;
}

int sigaddset(sigset_t* set, int signal)
{
    *(unsigned long*)set |= 1UL << (signal - 1);
    return 0;
}

int sigprocmask(int how, const sigset_t* set, sigset_t* old)
{
    return (int)system_call(SYS_rt_sigprocmask, how, (long)set, (long)old, sizeof(unsigned long));
}

/* Where a handler that returns goes back to: the system's return from a
 * signal. */
void restore_after_signal(void);
__asm__(".text\n"
        "restore_after_signal:\n"
        "    movl $15, %eax\n" /* rt_sigreturn */
        "    syscall\n");

/* The system's own layout of a disposition: 64 signals in one word. */
struct system_action {
    void* handler;
    unsigned long flags;
    void (*restorer)(void);
    unsigned long mask;
};

int sigaction(int signal, const struct sigaction* action, struct sigaction* old)
{
    struct system_action own;
    own.handler = (void*)action->sa_handler;
    own.flags = (unsigned long)action->sa_flags | 0x04000000; /* SA_RESTORER */
    own.restorer = restore_after_signal;
    own.mask = *(const unsigned long*)&action->sa_mask;
    (void)old;
    return (int)system_call(SYS_rt_sigaction, signal, (long)&own, 0, sizeof own.mask);
}

void* memset(void* target, int byte, size_t size)
{
    unsigned char* bytes = target;
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)byte;
    return target;
}

void* memcpy(void* target, const void* source, size_t size)
{
    unsigned char* to = target;
    const unsigned char* from = source;
    for (size_t i = 0; i < size; ++i)
        to[i] = from[i];
    return target;
}

size_t strlen(const char* text)
{
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

int main(void);

/* The process entry: the stack aligned for a call, then main, which ends
 * the process itself. */
__asm__(".text\n"
        ".globl _start\n"
        "_start:\n"
        "    xorl %ebp, %ebp\n"
        "    andq $-16, %rsp\n"
        "    call main\n"
        "    movl %eax, %edi\n"
        "    call _exit\n");
