// The process entry: the guard frame around the main program, and the
// 16 MiB stack the main program runs on, in every build. Under the address
// sanitizer the entry also tells the sanitizer of each switch of stacks,
// and the sanitizers install no handler of the fault signals: one that
// comes before the layer's handler has its default effect, as in the
// default build.

#include "console_text.hpp"
#include "failures.hpp"
#include "faults.hpp"
#include "platform.hpp"

#include <sys/mman.h>

// The sizes of the main program's stack and of the guard below it.
static constexpr uintptr_t STACK_RESERVE = uintptr_t{16} * 1024 * 1024;
static constexpr uintptr_t STACK_GUARD = uintptr_t{64} * 1024;

// The main program's stack: a guard region at its low end that no access
// may touch, then the 16 MiB reserve. It lives in the zero-filled data
// area, so untouched pages cost nothing.
alignas(4096) static uint8_t main_stack[STACK_GUARD + STACK_RESERVE];

// Calls program on the stack whose top is stack_top (or on the current
// stack when stack_top is null) with a frame link of 0, so that every walk
// along the frame links from inside the program ends here.
extern "C" void enter_main_program(void (*program)(), void* stack_top);
asm(R"(
    .text
    .globl enter_main_program
    .type enter_main_program, @function
enter_main_program:
    pushq %rbp
    movq %rsp, %rbp
    pushq %rbx
    movq %rsp, %rbx
    testq %rsi, %rsi
    jnz 1f
    movq %rsp, %rsi
    andq $-16, %rsi
1:  movq %rsi, %rsp
    xorl %ebp, %ebp
    call *%rdi
    movq %rbx, %rsp
    popq %rbx
    popq %rbp
    ret
    .size enter_main_program, .-enter_main_program
)");

#if defined(__SANITIZE_ADDRESS__)
#define CONSOLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CONSOLE_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>

// The sanitizers' options that the programs start with (a user's
// ASAN_OPTIONS still overrides them). The sanitizers would install their
// own handlers of the fault signals before main, and a fault signal sent
// before the layer's handler is installed would meet them: it would end the
// run with their report and status 1, or, sent while they start up, leave
// it waiting for good. Without them such a signal has its default effect,
// as in the default build; from main on the layer's handler takes every
// fault.
extern "C" const char* __asan_default_options()  // NOLINT(bugprone-reserved-identifier)
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
}

// Calls the main program on its own stack below stack_top, and tells the
// address sanitizer of both switches: it keeps the bounds of the stack that
// runs, and clears that stack up to its base where a call does not return.
// It takes the program's bounds just before enter_main_program switches and
// the thread's back just after it returns; only the switch itself, in
// assembly, runs in between.
static void run_main_program(void* stack_top)
{
    void* thread_fake_stack = nullptr;
    const void* thread_bottom = nullptr;
    size_t thread_size = 0;
    __sanitizer_start_switch_fiber(&thread_fake_stack, reinterpret_cast<const void*>(program_stack.low), STACK_RESERVE);
    __sanitizer_finish_switch_fiber(nullptr, &thread_bottom, &thread_size);
    enter_main_program(main_program, stack_top);
    __sanitizer_start_switch_fiber(nullptr, thread_bottom, thread_size);
    __sanitizer_finish_switch_fiber(thread_fake_stack, nullptr, nullptr);
}
#else
// Calls the main program on its own stack below stack_top.
static void run_main_program(void* stack_top)
{
    enter_main_program(main_program, stack_top);
}
#endif

int main()
{
    system_start();
    mprotect(main_stack, STACK_GUARD, PROT_NONE);
    program_stack.low = reinterpret_cast<uintptr_t>(main_stack) + STACK_GUARD;
    program_stack.base = program_stack.low + STACK_RESERVE;
    void* stack_top = reinterpret_cast<void*>(program_stack.base);
    install_fault_handlers(reinterpret_cast<uintptr_t>(main_stack), STACK_GUARD);
    run_main_program(stack_top);
    END_PROGRAM(0);
}
