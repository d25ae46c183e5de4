// A built program run as a child process: its start, with the streams and
// the start state that a test gives it, the streams that a test serves it
// on, and the waits and looks at it that a test makes while it runs. Every
// wait ends by a deadline of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

using Deadline = std::chrono::steady_clock::time_point;

// The deadline of a wait that starts now and may take span.
inline Deadline deadline_in(std::chrono::steady_clock::duration span)
{
    return std::chrono::steady_clock::now() + span;
}

// How long a test waits to see a child reach a state that it sets up.
inline constexpr std::chrono::seconds SEEN_LIMIT(10);

// The path of a built program (or a test program): build/<preset>/bin/<program>.
std::string program_path(const std::string& program);

// Start states: what a child starts with besides its streams, set in the
// child after its streams are in place and before the program starts.

// Standard input and output non-blocking.
void make_non_blocking();

// With a terminal as standard input: a session of its own with that
// terminal as its controlling terminal, the program in a background process
// group with SIGTTIN ignored, so that its reads of the terminal fail
// instead of stopping it. The session leader waits and ends as the program
// ends.
void enter_background_of_terminal();

// SIGFPE, SIGSEGV, SIGILL, SIGBUS and SIGINT blocked, as a parent may leave
// them.
void block_fault_signals();

// The termination and fault signals with their default effect and
// unblocked, whatever the test process has made of them; and no core file
// where a fault signal's default effect ends the child.
void default_signals();

// Starts the program with in, out and err as its standard streams (-1: that
// stream closed), after prepare (when given) has run in the child; returns
// the child's process id, or -1. The caller closes its own descriptors and
// waits for the child. SIGPIPE has its default effect in the child.
pid_t start_program(const std::string& program, int in, int out, int err, void (*prepare)() = nullptr);

// What /proc/<pid>/syscall begins with while the program waits for its
// standard input (a read of descriptor 0, or a select over descriptor 0
// alone, as musl or glibc makes it), and for its standard output (a write
// to descriptor 1, or a select over descriptors 0 and 1).
extern const std::vector<std::string> WAITS_FOR_INPUT;
extern const std::vector<std::string> WAITS_FOR_OUTPUT;

// One run of a program as a child process. A child still running when its
// Child ends is killed.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts the program as start_program does; false when it could not.
    bool start(const std::string& program, int in, int out, int err, void (*prepare)() = nullptr);

    // Starts the program with input waiting whole in a pipe on its standard
    // input (the pipe holds a line at once), out as its standard output and
    // a pipe as its standard error, which errors() reads once it has ended.
    bool start_fed(const std::string& program, const std::string& input, int out, void (*prepare)() = nullptr);

    pid_t pid() const { return pid_; }
    bool ended() const { return ended_; }           // seen to end, and reaped
    bool has_exited() const;                        // ended, reaped or not
    int status() const { return status_; }          // the exit status, or -1 when a signal ended it or it did not run
    int signal() const { return signal_; }          // the signal that ended it, if one did
    double cpu_seconds() const;                     // the processor time it used, user and system, once it has ended
    long waits() const { return usage_.ru_nvcsw; }  // how often it gave up the processor to wait

    // Waits for the next change of state that waitpid reports with flags
    // (0: the end; WUNTRACED, WCONTINUED); that status, or none by the
    // deadline.
    std::optional<int> next_state(int flags, Deadline deadline);

    // Waits for the end; a child still running at the deadline is killed
    // and reaped. True when it ended by itself.
    bool wait_for_end(Deadline deadline);

    // A stop, seen, and a continue, seen, each by the deadline.
    bool stop_and_continue(Deadline deadline);

    // Waits until the child is the program (its name is the program's) and
    // sleeps in one of the system calls, as /proc/<pid>/syscall begins.
    // Empty when it does; else why not: the deadline passed (with what was
    // seen last), the child ended, or /proc/<pid>/syscall cannot be read (a
    // ptrace restriction), which ends the wait at once.
    std::string wait_until_sleeping_in(const std::vector<std::string>& calls, Deadline deadline) const;

    // Its standard error of start_fed, all of it; "" before the end.
    std::string errors();

private:
    std::string name_;  // the program's name as the system keeps it
    pid_t pid_ = -1;
    int errors_ = -1;  // the reading end of its standard error of start_fed
    bool ended_ = false;
    int status_ = -1;
    int signal_ = 0;
    rusage usage_{};
};

// A pseudo-terminal in raw mode, so that the bytes written to its slave
// reach the master as they are (no LF made into CR LF).
struct Terminal {
    int master = -1;
    int slave = -1;

    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    bool ready() const { return master >= 0 && slave >= 0; }
    void close_slave();
};

// A pipe whose buffer is full before the child starts, so that the child's
// first write waits until the test reads: a standard output that is never
// ready until then.
struct FullPipe {
    int read_end = -1;
    int write_end = -1;
    size_t filler = 0;  // the bytes it was filled with, all 'f'

    FullPipe();
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
    void close_write_end();
};

// Reads a child's output from fd (a terminal's master or a pipe's reading
// end), at most chunk bytes a read and a pause after each, until limit
// bytes have come, the deadline passes, or every byte is read and the
// child has closed its end: then a pipe reports its end and a master an
// error.
std::string read_output(
    int fd, Deadline deadline, size_t chunk, std::chrono::microseconds pause, size_t limit = SIZE_MAX);
