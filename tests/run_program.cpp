#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

static constexpr int RUN_TIMEOUT_MS = 60000;

static std::string program_path(const std::string& program)
{
    return std::string(PROGRAM_DIR) + "/" + program;
}

// In the child: a new session with the terminal as its controlling
// terminal. The session leader stays in the terminal's foreground group and
// waits, ending as the program ends; the program goes on in a process group
// of its own, in the background, with SIGTTIN ignored, so that its reads of
// the terminal fail instead of stopping it.
static void enter_background_of_terminal(const std::string& name)
{
    setsid();
    int terminal = open(name.c_str(), O_RDWR | O_NOCTTY);
    ioctl(terminal, TIOCSCTTY, 0);
    pid_t program = fork();
    if (program != 0) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) { }
        if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
    setpgid(0, 0);
    signal(SIGTTIN, SIG_IGN);
    dup2(terminal, 0);
    close(terminal);
}

Outcome run_program(const std::string& program, const std::string& input, Wiring wiring)
{
    int terminal_master = -1;
    std::string terminal_name;
    if (wiring == Wiring::stdin_background) {
        terminal_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal_master < 0)
            return {};
        if (grantpt(terminal_master) != 0 || unlockpt(terminal_master) != 0) {
            close(terminal_master);
            return {};
        }
        terminal_name = ptsname(terminal_master);
    }
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {};
    std::string path = program_path(program);
    signal(SIGPIPE, SIG_IGN);
    if (wiring == Wiring::stdout_closed_pipe) {
        // Closed before the child starts, so its very first write fails.
        close(out[0]);
        out[0] = -1;
    }

    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        switch (wiring) {
        case Wiring::stdout_closed:
            close(1);
            break;
        case Wiring::stdout_full:
            dup2(open("/dev/full", O_WRONLY), 1);
            break;
        case Wiring::stdin_closed:
            close(0);
            break;
        case Wiring::stdin_directory:
            dup2(open("/", O_RDONLY | O_DIRECTORY), 0);
            break;
        case Wiring::stderr_closed:
            close(2);
            break;
        case Wiring::stdin_background:
            enter_background_of_terminal(terminal_name);
            break;
        case Wiring::non_blocking_slow:
            fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
            fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
            break;
        default:
            break;
        }
        signal(SIGPIPE, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);

    if (wiring == Wiring::non_blocking_slow)
        usleep(200 * 1000);  // the child finds nothing to read and, soon, no room to write

    Outcome run;
    size_t written = 0;
    int to_child = in[1];
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    while (out[0] >= 0 || err[0] >= 0 || to_child >= 0) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
        int ready = poll(fds, 3, RUN_TIMEOUT_MS);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // A run that hangs fails its test instead of holding up the suite.
            kill(child, SIGKILL);
            run.err += "[killed: no progress for 60 s]";
            break;
        }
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
            if (put <= 0 || written == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
    }
    for (int fd : {out[0], err[0], to_child})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    if (terminal_master >= 0)
        close(terminal_master);  // open until the child ends, so the terminal is not hung up
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

pid_t start_program(const std::string& program, int in, int out, int err, void (*prepare)())
{
    std::string path = program_path(program);
    pid_t child = fork();
    if (child == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (prepare != nullptr)
            prepare();
        signal(SIGPIPE, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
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

std::string first_address(const std::string& text)
{
    size_t at = text.find('$');
    return at == std::string::npos ? std::string() : text.substr(at + 1, 16);
}

static std::string described(const std::string& program, const std::string& input)
{
    return program + " <" + input + ">";
}

Outcome expect_output(const std::string& program, const std::string& input, const std::string& output)
{
    SCOPED_TRACE(described(program, input));
    Outcome run = run_program(program, input);
    if (output.size() < 300) {
        EXPECT_EQ(run.out, output);
    } else {
        size_t tail = run.out.size() < 40 ? 0 : run.out.size() - 40;
        EXPECT_EQ(run.out.size(), output.size());
        EXPECT_TRUE(run.out == output) << run.out.size() << " bytes, ending with <" << run.out.substr(tail) << ">";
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
    EXPECT_EQ(run.status, number);
}
