// A built program run as a child process: its start, with the streams and
// the start state that a test gives it, the streams that a test serves it
// on, and the waits and looks at it that a test makes while it runs. Every
// wait ends by a deadline of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

using Deadline = std::chrono::steady_clock::time_point;

// The deadline of a wait that starts now and may take span.
inline Deadline deadline_in(std::chrono::steady_clock::duration span)
{
    return std::chrono::steady_clock::now() + span;
}

// How long a test waits to see a child reach a state that it sets up.
inline constexpr std::chrono::seconds SEEN_LIMIT(10);

// A descriptor of the harness, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd)
        : fd_(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// The path of a built program (or a test program): build/<preset>/bin/<program>.
std::string program_path(const std::string& program);

// Start states: what a child starts with besides its streams, set in the
// child after its streams are in place and before the program starts.

// Standard input and output non-blocking.
void make_non_blocking();

// Standard output non-blocking.
void make_output_non_blocking();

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

// What /proc/<pid>/syscall begins with (the call's number and its first
// argument) while the program waits for room on a blocking standard output:
// a write to descriptor 1.
extern const std::vector<std::string> WRITE_WAIT;

// The same while it waits for a non-blocking standard input or output to be
// ready: the layer's select over descriptor 0 alone for reading, or over
// descriptor 1 alone for writing (its first argument is one more than the
// descriptor), by the select or pselect6 call, as the C library makes it.
extern const std::vector<std::string> INPUT_SELECT;
extern const std::vector<std::string> OUTPUT_SELECT;

// One run of a program as a child process. A child still running when its
// Child ends is killed.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts the program with in, out and err as its standard streams (-1:
    // that stream closed), after prepare (when given) has run in the child;
    // false when it could not. The caller closes its own descriptors.
    // SIGPIPE has its default effect in the child.
    bool start(const std::string& program, int in, int out, int err, void (*prepare)() = nullptr);

    // Starts the program as start does, with input waiting whole in a pipe
    // on its standard input, out as its standard output and a pipe as its
    // standard error, which a thread of the test process reads while the
    // child runs. False also when the pipe cannot hold the whole input.
    bool start_fed(const std::string& program, const std::string& input, int out, void (*prepare)() = nullptr);

    pid_t pid() const { return pid_; }
    bool ended() const { return ended_; }           // seen to end, and reaped
    bool has_exited() const;                        // ended, reaped or not
    bool is_program() const;                        // its image is the program's (its name is the program's)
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
    // ptrace restriction), which ends the wait at once. No calls: asleep in
    // any.
    std::string wait_until_sleeping_in(const std::vector<std::string>& calls, Deadline deadline) const;

    // Waits until the child is the program and asleep, as above, and then
    // checks that each of the descriptors is non-blocking, as the flags in
    // /proc/<pid>/fdinfo/<fd> say. Empty when they are, else why not.
    std::string non_blocking(std::initializer_list<int> fds, Deadline deadline) const;

    // Its standard error of start_fed, all of it; "" before the end.
    std::string errors();

private:
    void read_errors();

    std::string name_;  // the program's name as the system keeps it
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
    int signal_ = 0;
    rusage usage_{};
    Fd errors_;                        // the reading end of its standard error of start_fed
    std::string error_text_;           // what the thread has read from it
    std::atomic<bool> ending_{false};  // the child has ended: the thread stops when the pipe is empty
    std::thread reader_;
};

// A pseudo-terminal in raw mode, so that the bytes written to its slave
// reach the master as they are (no LF made into CR LF).
struct Terminal {
    Fd master;
    Fd slave;

    Terminal();
    bool ready() const { return master.get() >= 0 && slave.get() >= 0; }
};

// A pipe whose buffer is full before the child starts, so that the child's
// first write waits until the test reads: a standard output that is never
// ready until then.
struct FullPipe {
    Fd read_end;
    Fd write_end;
    size_t filler = 0;  // the bytes it was filled with, all 'f'

    FullPipe();
};

// Reads a child's output from fd (a terminal's master or a pipe's reading
// end), at most chunk bytes a read and a pause after each, until limit
// bytes have come, the deadline passes, or every byte is read and the
// child has closed its end: then a pipe reports its end and a master an
// error.
std::string read_output(
    int fd, Deadline deadline, size_t chunk, std::chrono::microseconds pause, size_t limit = SIZE_MAX);
