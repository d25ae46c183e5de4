#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long a slow server holds the child in a wait once it is seen there.
constexpr std::chrono::seconds SLOW_PAUSE(1);

bool make_pipe(Fd& read_end, Fd& write_end)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return true;
}

// What the child gets as standard input and output in place of its pipe.
enum class Input { pipe, closed, directory, background_terminal };
enum class Output { pipe, closed_pipe, closed, full_device };

// A wiring's whole behaviour: which stream is replaced and by what, how the
// harness serves the pipes' other ends, and what the child starts with.
struct Plan {
    Input input = Input::pipe;
    Output output = Output::pipe;
    bool error_pipe = true;           // false: no standard error at all
    bool slow = false;                // served late, as Wiring::non_blocking_slow says
    bool no_files = false;            // an open-file limit of 0 once the child waits for its input
    void (*start_state)() = nullptr;  // run in the child before the program starts
};

Plan plan(Wiring wiring)
{
    switch (wiring) {
    case Wiring::pipes:
        return {};
    case Wiring::stdout_closed_pipe:
        return {.output = Output::closed_pipe};
    case Wiring::stdout_closed:
        return {.output = Output::closed};
    case Wiring::stdout_full:
        return {.output = Output::full_device};
    case Wiring::stdin_closed:
        return {.input = Input::closed};
    case Wiring::stdin_directory:
        return {.input = Input::directory};
    case Wiring::stderr_closed:
        return {.error_pipe = false};
    case Wiring::non_blocking_slow:
        return {.slow = true, .start_state = make_non_blocking};
    case Wiring::non_blocking_no_files:
        return {.slow = true, .no_files = true, .start_state = make_non_blocking};
    case Wiring::stdin_background:
        return {.input = Input::background_terminal, .start_state = enter_background_of_terminal};
    case Wiring::fault_signals_blocked:
        return {.start_state = block_fault_signals};
    }
    return {};
}

// The open-file limit of the child as it stands; none when it cannot be
// read.
std::optional<rlim_t> open_file_limit(pid_t child)
{
    rlimit now{};
    if (prlimit(child, RLIMIT_NOFILE, nullptr, &now) != 0)
        return std::nullopt;
    return now.rlim_cur;
}

// With the open-file limit: the child, already waiting for its input under
// the test process's limit, gets a limit of 0, and a stop and continue, so
// that the wait is made again under that limit. Set after the start, as a
// program that loads shared libraries could not start under it. Empty when
// all of that was seen, else why not.
std::string limit_open_files(Child& child)
{
    std::optional<rlim_t> before = open_file_limit(child.pid());
    if (before == rlim_t{0})
        return "the open-file limit was 0 before the program waited for its input";
    rlimit none{0, 0};
    if (prlimit(child.pid(), RLIMIT_NOFILE, &none, nullptr) != 0 || open_file_limit(child.pid()) != rlim_t{0})
        return std::string("no open-file limit of 0 set: ") + strerror(errno);
    if (!child.stop_and_continue(deadline_in(SEEN_LIMIT)))
        return "not stopped and continued under the open-file limit";
    std::string why = child.wait_until_sleeping_in(INPUT_SELECT, deadline_in(SEEN_LIMIT));
    return why.empty() ? "" : "no wait for the input seen again under the open-file limit: " + why;
}

// Holds the child for SLOW_PAUSE in the wait that it has just been seen
// in, serving nothing. Empty when the whole pause passed and the child was
// still seen in that wait at its end, else why not.
std::string hold(const Child& child, const std::vector<std::string>& wait)
{
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(SLOW_PAUSE);
    auto held = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (held < SLOW_PAUSE)
        return "held " + std::to_string(held.count()) + " ms only";
    std::string why = child.wait_until_sleeping_in(wait, deadline_in(std::chrono::milliseconds(100)));
    return why.empty() ? "" : "not held in its wait: " + why;
}

// The slow server's start: the child is seen waiting for its input with
// its standard input and output non-blocking (with no_files, then under an
// open-file limit of 0), and is held there. Empty when that was seen, else
// why not.
std::string hold_input(Child& child, bool no_files)
{
    std::string why = child.non_blocking({0, 1}, deadline_in(SEEN_LIMIT));
    if (!why.empty())
        return "no non-blocking streams: " + why;
    why = child.wait_until_sleeping_in(INPUT_SELECT, deadline_in(SEEN_LIMIT));
    if (!why.empty())
        return "no wait for the input seen: " + why;
    if (no_files && !(why = limit_open_files(child)).empty())
        return why;
    return hold(child, INPUT_SELECT);
}

// The slow server with the input written: the child is seen waiting for
// room on its standard output and is held there, or has ended (its output
// fit the pipe). Empty when that was seen, else why not.
std::string hold_output(const Child& child)
{
    std::string why = child.wait_until_sleeping_in(OUTPUT_SELECT, deadline_in(SEEN_LIMIT));
    if (!why.empty())
        return child.has_exited() ? "" : "no wait for room seen: " + why;
    return hold(child, OUTPUT_SELECT);
}

// The test's ends of the child's three pipes: its input's writer, its
// output's and error's readers (-1 where the child has no such pipe).
struct Ends {
    Fd to_child;
    Fd out;
    Fd err;
};

// Serves the child's pipes until it has closed its output and error pipes
// or the deadline passes: writes the input, reads what comes. A slow server
// keeps the input's writer open in held once the whole input is written.
void serve(Child& child, const std::string& input, Ends& ends, Fd& held, bool slow, Deadline deadline, Outcome& run)
{
    size_t written = 0;
    if (input.empty())
        ends.to_child.reset();
    while (ends.out.get() >= 0 || ends.err.get() >= 0 || ends.to_child.get() >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // A run that hangs fails its test instead of holding up the suite.
            run.err += "[killed: still running after " + std::to_string(RUN_LIMIT.count()) + " s]";
            return;
        }
        pollfd fds[3] = {{ends.out.get(), POLLIN, 0}, {ends.err.get(), POLLIN, 0}, {ends.to_child.get(), POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0)
                (i == 0 ? ends.out : ends.err).reset();
            else
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(got));
        }
        if (ends.to_child.get() < 0 || fds[2].revents == 0)
            continue;
        ssize_t put = write(ends.to_child.get(), input.data() + written, input.size() - written);
        if (put > 0)
            written += static_cast<size_t>(put);
        if (put > 0 && written == input.size() && slow) {
            held.reset(ends.to_child.release());
            std::string why = hold_output(child);
            if (!why.empty())
                run.err += "[" + why + "]";
        } else if (put <= 0 || written == input.size()) {
            ends.to_child.reset();
        }
    }
}

Outcome not_run(const std::string& what)
{
    Outcome run;
    run.err = "[not run: " + what + "]";
    return run;
}

}  // namespace

Outcome run_program(const std::string& program, const std::string& input, Wiring wiring)
{
    Deadline run_end = deadline_in(RUN_LIMIT);
    Plan how = plan(wiring);
    std::optional<Terminal> terminal;  // open until the child ends, so that it is not hung up
    if (how.input == Input::background_terminal && !terminal.emplace().ready())
        return not_run("no pseudo-terminal");
    Ends ends;
    Fd in, out, err;  // the child's ends of its pipes
    if (!make_pipe(in, ends.to_child) || !make_pipe(ends.out, out) || !make_pipe(ends.err, err))
        return not_run("no pipe");

    // The streams the child gets in place of the pipes.
    Fd other;
    int child_in = in.get();
    int child_out = out.get();
    int child_err = how.error_pipe ? err.get() : -1;
    if (how.input == Input::closed)
        child_in = -1;
    if (how.input == Input::directory)
        other.reset(child_in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (how.input == Input::background_terminal)
        child_in = terminal->slave.get();
    if (how.output == Output::closed)
        child_out = -1;
    if (how.output == Output::full_device)
        other.reset(child_out = open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (how.output == Output::closed_pipe)
        ends.out.reset();  // before the child starts, so that its very first write fails
    if (other.get() < 0 && (how.input == Input::directory || how.output == Output::full_device))
        return not_run("no stream for the wiring");

    Child child;
    if (!child.start(program, child_in, child_out, child_err, how.start_state))
        return not_run("no fork");
    for (Fd* fd : {&in, &out, &err, &other})
        fd->reset();

    Outcome run;
    std::string why = how.slow ? hold_input(child, how.no_files) : "";
    Fd held;  // the input's writer of a slow server, open until the child ends
    if (why.empty())
        serve(child, input, ends, held, how.slow, run_end, run);
    else
        run.err = "[" + why + "]";
    for (Fd* fd : {&ends.to_child, &ends.out, &ends.err})
        fd->reset();
    child.wait_for_end(why.empty() ? run_end : deadline_in(std::chrono::seconds(0)));
    run.status = child.status();
    run.cpu_seconds = child.cpu_seconds();
    run.waits = child.waits();
    return run;
}

static bool upper_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string masked(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] != '$' || i + 17 > text.size())
            continue;
        bool form = true;
        for (size_t k = 1; k <= 16; ++k)
            form = form && upper_hex(text[i + k]);
        form = form && (i + 17 == text.size() || !upper_hex(text[i + 17]));
        if (form) {
            result += '@';
            i += 16;
        }
    }
    return result;
}

std::string report(int number, int callers)
{
    std::string text = "Runtime error " + std::to_string(number) + " at $@\r\n  $@\r\n";
    for (int i = 0; i < callers; ++i)
        text += "  $@\r\n";
    return text + "\r\n";
}

std::vector<std::string> report_addresses(const std::string& text)
{
    std::vector<std::string> addresses;
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1))
        addresses.push_back(text.substr(at + 1, 16));
    return addresses;
}

static std::string described(const std::string& program, const std::string& input)
{
    return program + " <" + input + ">";
}

Outcome expect_output(const std::string& program, const std::string& input, const std::string& output, Wiring wiring)
{
    SCOPED_TRACE(described(program, input));
    Outcome run = run_program(program, input, wiring);
    if (output.size() < 300) {
        EXPECT_EQ(run.out, output);
    } else if (run.out != output) {
        // Too long to show whole: the sizes, and both texts from a little
        // before their first difference.
        size_t first = static_cast<size_t>(
            std::mismatch(run.out.begin(), run.out.end(), output.begin(), output.end()).first - run.out.begin());
        size_t from = first < 20 ? 0 : first - 20;
        ADD_FAILURE() << run.out.size() << " bytes where " << output.size() << " were expected, first differing at "
                      << first << ":\n  got      " << testing::PrintToString(run.out.substr(from, 60))
                      << "\n  expected " << testing::PrintToString(output.substr(from, 60));
    }
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    return run;
}

void expect_failure(const std::string& program, const std::string& input, Wiring wiring, int number, int callers,
    const std::string& output)
{
    SCOPED_TRACE(described(program, input));
    Outcome run = run_program(program, input, wiring);
    EXPECT_EQ(run.out, output);
    EXPECT_EQ(masked(run.err), report(number, callers)) << run.err;
    std::vector<std::string> addresses = report_addresses(run.err);
    if (addresses.size() >= 2) {
        EXPECT_EQ(addresses[1], addresses[0]) << "the second line names another location";
    }
    EXPECT_EQ(run.status, number);
}

void expect_fault(const std::string& program, const std::string& input, Wiring wiring, int number, int back_trace)
{
    SCOPED_TRACE(described(program, input));
    Outcome run = run_program(program, input, wiring);
    EXPECT_EQ(masked(run.out), report(number, back_trace)) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, number);
}

std::vector<std::string> command_lines(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    pclose(pipe);
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}
