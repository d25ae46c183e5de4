#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

std::string program_path(const std::string& program)
{
    return std::string(PROGRAM_DIR) + "/" + program;
}

Terminal::Terminal()
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0)
        return;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
}

Terminal::~Terminal()
{
    for (int fd : {master, slave})
        if (fd >= 0)
            close(fd);
}

void Terminal::close_slave()
{
    close(slave);
    slave = -1;
}

// In the child: a set-up step that failed ends it before the program
// starts, saying which on its standard error.
static void give_up(const char* what)
{
    ssize_t ignored = write(2, what, strlen(what));
    (void)ignored;
    _exit(126);
}

// In the child, with the terminal as standard input: a new session with
// that terminal as its controlling terminal. The session leader stays in
// the terminal's foreground group and waits, ending as the program ends;
// the program goes on in a process group of its own, in the background,
// with SIGTTIN ignored, so that its reads of the terminal fail instead of
// stopping it.
static void enter_background_of_terminal()
{
    if (setsid() < 0 || ioctl(0, TIOCSCTTY, 0) != 0)
        give_up("[no controlling terminal]");
    pid_t program = fork();
    if (program < 0)
        give_up("[no fork]");
    if (program != 0) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) { }
        if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
    if (setpgid(0, 0) != 0)
        give_up("[no process group]");
    signal(SIGTTIN, SIG_IGN);
}

// In the child: the fault signals and SIGINT blocked, as a parent may
// leave them.
static void block_fault_signals()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : {SIGFPE, SIGSEGV, SIGILL, SIGBUS, SIGINT})
        sigaddset(&blocked, signal);
    if (sigprocmask(SIG_BLOCK, &blocked, nullptr) != 0)
        give_up("[no signal mask]");
}

// In the child: standard input and output non-blocking.
static void make_non_blocking()
{
    if (fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK) != 0 ||
        fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK) != 0)
        give_up("[no non-blocking mode]");
}

// What the wiring does in the child once its streams are in place.
static void (*preparation(Wiring wiring))()
{
    switch (wiring) {
    case Wiring::stdout_closed:
        return [] { close(1); };
    case Wiring::stdin_closed:
        return [] { close(0); };
    case Wiring::stderr_closed:
        return [] { close(2); };
    case Wiring::non_blocking_slow:
    case Wiring::non_blocking_no_files:
        return make_non_blocking;
    case Wiring::stdin_background:
        return enter_background_of_terminal;
    case Wiring::fault_signals_blocked:
        return block_fault_signals;
    default:
        return nullptr;
    }
}

// The first line of one of the child's files in /proc.
static std::string proc_line(pid_t child, const char* file)
{
    std::ifstream in("/proc/" + std::to_string(child) + "/" + file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool wait_until_sleeping(pid_t child, std::chrono::steady_clock::time_point limit, const std::string& system_call)
{
    while (std::chrono::steady_clock::now() < limit) {
        std::string stat = proc_line(child, "stat");
        size_t name_end = stat.rfind(')');
        bool sleeping = name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] == 'S';
        if (sleeping && (system_call.empty() || proc_line(child, "syscall").starts_with(system_call + " ")))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Once the child, loaded and started, waits for its first input: an
// open-file limit of 0, and a stop and continue, so that the wait is made
// again under that limit. Set after the start, as a program that loads
// shared libraries could not start under it.
static bool limit_open_files_while_waiting(pid_t child, std::chrono::steady_clock::time_point limit)
{
    rlimit none{0, 0};
    int state = 0;
    return wait_until_sleeping(child, limit) && prlimit(child, RLIMIT_NOFILE, &none, nullptr) == 0 &&
        kill(child, SIGSTOP) == 0 && waitpid(child, &state, WUNTRACED) == child && WIFSTOPPED(state) &&
        kill(child, SIGCONT) == 0;
}

static Outcome not_run(const std::string& what)
{
    Outcome run;
    run.err = "[not run: " + what + "]";
    return run;
}

Outcome run_program(const std::string& program, const std::string& input, Wiring wiring)
{
    auto limit = std::chrono::steady_clock::now() + RUN_LIMIT;
    signal(SIGPIPE, SIG_IGN);
    std::optional<Terminal> terminal;  // open until the child ends, so that it is not hung up
    if (wiring == Wiring::stdin_background && !terminal.emplace().ready())
        return not_run("no pseudo-terminal");
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0)
                close(fd);
        return not_run("no pipe");
    }

    // The streams the child gets in place of the pipes.
    int child_in = in[0];
    int child_out = out[1];
    int other = -1;
    if (wiring == Wiring::stdout_full)
        child_out = other = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (wiring == Wiring::stdin_directory)
        child_in = other = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (wiring == Wiring::stdin_background)
        child_in = terminal->slave;
    if (wiring == Wiring::stdout_closed_pipe) {
        // Closed before the child starts, so its very first write fails.
        close(out[0]);
        out[0] = -1;
    }
    pid_t child = -1;
    if (child_in >= 0 && child_out >= 0)
        child = start_program(program, child_in, child_out, err[1], preparation(wiring));
    for (int fd : {in[0], out[1], err[1], other})
        if (fd >= 0)
            close(fd);
    if (child < 0) {
        for (int fd : {in[1], out[0], err[0]})
            if (fd >= 0)
                close(fd);
        return not_run(child_in < 0 || child_out < 0 ? "no stream for the wiring" : "no fork");
    }

    // A slow server: the child finds nothing to read for a second, then,
    // with the input written and the writer still open, no room to write
    // for another second.
    bool slow = wiring == Wiring::non_blocking_slow || wiring == Wiring::non_blocking_no_files;
    auto input_time = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    Outcome run;
    if (wiring == Wiring::non_blocking_no_files && !limit_open_files_while_waiting(child, input_time))
        run.err = "[no open-file limit set while the child waited]";
    if (slow)
        std::this_thread::sleep_until(input_time);

    size_t written = 0;
    int to_child = in[1];
    int held_writer = -1;  // the input's writer, kept open until the child ends
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    while (out[0] >= 0 || err[0] >= 0 || to_child >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // A run that hangs fails its test instead of holding up the suite.
            kill(child, SIGKILL);
            run.err += "[killed: still running after " + std::to_string(RUN_LIMIT.count()) + " s]";
            break;
        }
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(got));
            }
        }
        if (to_child >= 0 && fds[2].revents != 0) {
            ssize_t put = write(to_child, input.data() + written, input.size() - written);
            if (put > 0)
                written += static_cast<size_t>(put);
            if (put > 0 && written == input.size() && slow) {
                held_writer = to_child;
                to_child = -1;
                sleep(1);
            } else if (put <= 0 || written == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
    }
    for (int fd : {out[0], err[0], to_child, held_writer})
        if (fd >= 0)
            close(fd);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) { }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.waits = usage.ru_nvcsw;
    return run;
}

pid_t start_program(const std::string& program, int in, int out, int err, void (*prepare)())
{
    std::string path = program_path(program);
    pid_t child = fork();
    if (child == 0) {
        // Each stream first to a descriptor above 2, so that no dup2 below
        // overwrites another: a test process started without a standard
        // stream gets its own pipes on descriptors 0 to 2.
        int streams[3] = {
            fcntl(in, F_DUPFD_CLOEXEC, 3), fcntl(out, F_DUPFD_CLOEXEC, 3), fcntl(err, F_DUPFD_CLOEXEC, 3)};
        for (int fd = 0; fd < 3; ++fd)
            if (streams[fd] < 0 || dup2(streams[fd], fd) != fd)
                _exit(126);
        if (prepare != nullptr)
            prepare();
        signal(SIGPIPE, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        give_up("[cannot start the program]");
    }
    return child;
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
