// The process entry: the guard frame around the main program, and the
// 16 MiB stack the main program runs on. Under the address sanitizer the
// main program runs on the thread's own stack instead, and the frame walks
// take the 16 MiB below the entry's frame as the program's stack.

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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(CONSOLE_ADDRESS_SANITIZER)
#define CONSOLE_OWN_STACK 0  // the address sanitizer tracks the thread's own stack only
#else
#define CONSOLE_OWN_STACK 1
#endif

int main()
{
    system_start();
    void* stack_top = nullptr;
    if (CONSOLE_OWN_STACK) {
        mprotect(main_stack, STACK_GUARD, PROT_NONE);
        program_stack.low = reinterpret_cast<uintptr_t>(main_stack) + STACK_GUARD;
        program_stack.base = program_stack.low + STACK_RESERVE;
        stack_top = reinterpret_cast<void*>(program_stack.base);
    } else {
        program_stack.base = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        program_stack.low = program_stack.base - STACK_RESERVE;
    }
    install_fault_handlers(reinterpret_cast<uintptr_t>(main_stack), STACK_GUARD);
    enter_main_program(main_program, stack_top);
    END_PROGRAM(0);
}
