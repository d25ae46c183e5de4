// Runs a built program as a child process (child.hpp) with its own
// standard input and captures what it writes and how it ends, and holds the
// checks that the tests make of such a run and of its failure report.
#pragma once

#include "child.hpp"

#include <chrono>
#include <string>
#include <vector>

// How the child's standard streams are wired.
enum class Wiring {
    pipes,                  // stdin, stdout and stderr are pipes
    stdout_closed_pipe,     // stdout is a pipe whose reading end is closed
    stdout_closed,          // no stdout at all
    stdout_full,            // stdout is /dev/full
    stdin_closed,           // no stdin at all
    stdin_directory,        // stdin is a directory
    stderr_closed,          // no stderr at all
    non_blocking_slow,      // stdin and stdout are non-blocking pipes, seen so in the child,
                            // and served late: the child is held 1 s in its select for the
                            // input before any comes and, once the whole input is written,
                            // 1 s in its select for room on stdout (unless it has ended),
                            // nothing read meanwhile; a hold that ends with the child out of
                            // that select fails the run; the input's writer stays open until
                            // the child ends
    non_blocking_no_files,  // as non_blocking_slow, and an open-file limit of 0 once the child
                            // is seen waiting for its input
    stdin_background,       // stdin is a terminal, read from a background process group
    fault_signals_blocked,  // pipes, and SIGFPE, SIGSEGV, SIGILL, SIGBUS and SIGINT blocked
};

// Whether the programs are built with the sanitizers, which load them at a
// random base and take some faults before the processor does.
#ifdef CONSOLE_SANITIZE
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif

struct Outcome {
    std::string out;
    std::string err;         // also says why, when the harness could not run the child or killed it
    int status = -1;         // the exit status, or -1 when a signal ended the child or it did not run
    double cpu_seconds = 0;  // the processor time the child used, user and system
    long waits = 0;          // how often the child gave up the processor to wait
};

// How long a run of a program may take before the harness kills it.
inline constexpr std::chrono::seconds RUN_LIMIT(60);

// Runs the program with input as its standard input. A run still going
// RUN_LIMIT after its start is killed. A wiring that the harness could not
// set up as it says fails the run, saying why on err.
Outcome run_program(const std::string& program, const std::string& input, Wiring wiring = Wiring::pipes);

// The failure report text with every "$" address replaced by "$@", once
// each address is checked to be 16 upper-case hexadecimal digits; an
// address of another form is left as it is, so the comparison fails.
std::string masked(const std::string& text);

// The report of a failure with the given number of caller lines, masked.
std::string report(int number, int callers);

// The sixteen characters after each "$" of a report, in order: the
// failing location twice, then one address for each caller or back-trace
// line.
std::vector<std::string> report_addresses(const std::string& text);

// The lines that a shell command writes on its standard output, none when
// it cannot be run.
std::vector<std::string> command_lines(const std::string& command);

// Runs the program and expects a normal run: exactly this standard output,
// nothing on standard error, exit status 0. A failed check names the
// program and its input; a long output is shown by its size and the bytes
// around its first difference.
// Returns the run for further checks.
Outcome expect_output(
    const std::string& program, const std::string& input, const std::string& output, Wiring wiring = Wiring::pipes);

// Runs the program and expects a console failure: this standard output,
// the report of the number with this many caller lines on standard error,
// its first two lines naming the same location, and the number as exit
// status.
void expect_failure(const std::string& program, const std::string& input, Wiring wiring, int number, int callers,
    const std::string& output = "");

// Runs the program and expects a processor fault: the report of the
// number with this many back-trace lines as the whole of standard output,
// nothing on standard error, and the number as exit status.
void expect_fault(const std::string& program, const std::string& input, Wiring wiring, int number, int back_trace);
