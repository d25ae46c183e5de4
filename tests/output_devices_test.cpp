// Standard output on devices that take a write in parts or refuse it: a
// full terminal while the program is stopped and continued, a non-blocking
// terminal read slowly, a file past the file-size limit; and signals sent
// while a write waits on a full pipe or terminal.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// rangeloops over the whole 16-bit range writes 1,211,308 bytes.
const std::string WHOLE_RANGE = "-32768 32767\n";

const std::string& whole_range_through_a_pipe()
{
    static const std::string out = run_program("rangeloops", WHOLE_RANGE).out;
    return out;
}

// A program started with its input waiting in a pipe on standard input,
// out as standard output and a pipe as standard error.
struct Child {
    pid_t pid = -1;
    int err = -1;
    bool ended = false;
    int status = -1;                                     // the exit status, or -1 when a signal ended it
    int signal = 0;                                      // the signal that ended it, if one did
    Clock::time_point limit = Clock::now() + RUN_LIMIT;  // every wait of the run ends by then

    Child(const std::string& program, const std::string& input, int out, void (*prepare)() = nullptr)
    {
        int in[2], errors[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)
            return;
        // The input is a line: the pipe holds it all at once.
        if (write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size()))
            pid = start_program(program, in[0], out, errors[1], prepare);
        close(in[0]);
        close(in[1]);
        close(errors[1]);
        err = errors[0];
    }
    ~Child()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (err >= 0)
            close(err);
    }

    bool out_of_time() const { return Clock::now() >= limit; }

    // Waits (bounded) for the next change of the child's state that waitpid
    // reports with flags; returns that status, or 0 when there was none.
    int next_state(int flags)
    {
        while (pid > 0 && !ended && !out_of_time()) {
            int state = 0;
            if (waitpid(pid, &state, flags | WNOHANG) == pid) {
                ended = WIFEXITED(state) || WIFSIGNALED(state);
                if (WIFEXITED(state))
                    status = WEXITSTATUS(state);
                if (WIFSIGNALED(state))
                    signal = WTERMSIG(state);
                return state;
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
        return 0;
    }

    bool stop_and_continue()
    {
        return kill(pid, SIGSTOP) == 0 && WIFSTOPPED(next_state(WUNTRACED)) && kill(pid, SIGCONT) == 0 &&
            WIFCONTINUED(next_state(WCONTINUED));
    }

    // The bytes the child's writes have taken so far, as the system counts
    // them; -1 when it cannot be known.
    long long bytes_written() const
    {
        std::ifstream io("/proc/" + std::to_string(pid) + "/io");
        std::string key;
        long long value = -1;
        while (io >> key >> value)
            if (key == "wchar:")
                return value;
        return -1;
    }

    // Waits until the child's writes have taken no byte for 100 ms.
    void wait_for_no_progress() const
    {
        long long last = -2;
        int quiet = 0;
        while (quiet < 5 && !out_of_time()) {
            long long now = bytes_written();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            std::this_thread::sleep_for(milliseconds(20));
        }
    }

    // Waits for the end and takes standard error; a child that outlives its
    // time is killed.
    std::string finish()
    {
        next_state(0);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ended = true;
            return "[killed: out of time]";
        }
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = read(err, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }
};

// Reads the child's output from fd (a terminal's master or a pipe's
// reading end), at most chunk bytes a read and a pause after each, until
// limit bytes have come or every byte is read and the child has closed its
// end: then a pipe reports its end and a master an error.
std::string read_output(
    int fd, const Child& child, size_t chunk, std::chrono::microseconds pause, size_t limit = SIZE_MAX)
{
    std::string out;
    char buffer[65536];
    chunk = std::min(chunk, sizeof buffer);
    while (out.size() < limit && !child.out_of_time()) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        ssize_t got = read(fd, buffer, std::min(chunk, limit - out.size()));
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            break;
        if (got > 0)
            out.append(buffer, static_cast<size_t>(got));
        std::this_thread::sleep_for(pause);
    }
    return out;
}

// The whole output, in bytes and size, and a normal end.
void expect_whole_range(const std::string& out, const std::string& err, int status)
{
    const std::string& expected = whole_range_through_a_pipe();
    ASSERT_EQ(expected.size(), 1211308u);
    EXPECT_EQ(err, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected) << "the terminal's bytes differ from the pipe's";
}

TEST(TerminalOutput, StoppedAndContinuedWhileTheTerminalIsFull)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready()) << "no pseudo-terminal on this machine";
    Child child("rangeloops", WHOLE_RANGE, terminal.slave);
    terminal.close_slave();
    ASSERT_GT(child.pid, 0);

    // Each time: the child blocks in a write on the full terminal, is
    // stopped and continued there, and then gets some room, never a whole
    // number of blocks, so that the next stop finds a write half done.
    std::string out;
    for (int round = 0; round < 6; ++round) {
        child.wait_for_no_progress();
        ASSERT_TRUE(child.stop_and_continue()) << "round " << round << ", ended with status " << child.status;
        out += read_output(terminal.master, child, 1000, std::chrono::microseconds(0), 1000);
    }
    out += read_output(terminal.master, child, 65536, std::chrono::microseconds(0));
    std::string err = child.finish();
    expect_whole_range(out, err, child.status);
}

TEST(TerminalOutput, NonBlockingTerminalReadSlowly)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready()) << "no pseudo-terminal on this machine";
    Child child("rangeloops", WHOLE_RANGE, terminal.slave, [] { fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK); });
    terminal.close_slave();
    ASSERT_GT(child.pid, 0);

    // The terminal fills up long before the first read, and later reads
    // make room in small parts.
    child.wait_for_no_progress();
    std::string out = read_output(terminal.master, child, 1500, std::chrono::microseconds(300));
    std::string err = child.finish();
    expect_whole_range(out, err, child.status);
}

TEST(FileOutput, WritePastTheFileSizeLimitIs101)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "output_devices_XXXXXX";
    std::string name = dir.string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    std::filesystem::path file = std::filesystem::path(name) / "out";
    int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);

    Child child("addtwo", "2 3\n", out, [] {
        rlimit none{};
        getrlimit(RLIMIT_FSIZE, &none);
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        signal(SIGXFSZ, SIG_DFL);  // what a shell gives the program
    });
    close(out);
    ASSERT_GT(child.pid, 0);
    std::string err = child.finish();
    EXPECT_EQ(child.status, 101);
    EXPECT_EQ(masked(err), report(101, 1));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    std::filesystem::remove_all(name);
}

// In the child: the termination and fault signals with their default
// effect and unblocked, whatever the test process has made of them; and
// no core file where a fault signal's default effect ends it.
void default_signals()
{
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    sigset_t set;
    sigemptyset(&set);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGFPE, SIGBUS, SIGILL}) {
        signal(number, SIG_DFL);
        sigaddset(&set, number);
    }
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// A pipe whose buffer is full before the child starts, so that the child's
// first write waits until the test reads.
struct FullPipe {
    int read_end = -1;
    int write_end = -1;
    size_t filler = 0;  // the bytes it was filled with, all 'f'

    FullPipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        // Filled without waiting, then blocking again for the child.
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        std::string block(4096, 'f');
        for (size_t part : {block.size(), size_t{1}})
            for (ssize_t put; (put = write(ends[1], block.data(), part)) > 0;)
                filler += static_cast<size_t>(put);
        fcntl(ends[1], F_SETFL, 0);
        read_end = ends[0];
        write_end = ends[1];
    }
    ~FullPipe()
    {
        for (int fd : {read_end, write_end})
            if (fd >= 0)
                close(fd);
    }

    void close_write_end()
    {
        close(write_end);
        write_end = -1;
    }

    // Reads at most limit bytes, waiting (bounded) while the child writes.
    std::string take(const Child& child, size_t limit = SIZE_MAX)
    {
        return read_output(read_end, child, SIZE_MAX, std::chrono::microseconds(0), limit);
    }
};

// A child whose standard output is a full pipe, with the default effect of
// every signal the tests send.
struct ChildOnFullPipe {
    FullPipe out;
    Child child;

    ChildOnFullPipe(const std::string& program, const std::string& input)
        : child(program, input, out.write_end, default_signals)
    {
        out.close_write_end();
    }

    // Started, and then (bounded) asleep in a write to standard output,
    // waiting for room.
    bool waiting() const
    {
        return out.read_end >= 0 && child.pid > 0 && wait_until_sleeping(child.pid, child.limit, "1 0x1");
    }
};

// How a signal is sent to the child.
enum class Sender { kill, sigqueue, tgkill };

TEST(Signals, SentSignalEndsARunWhoseFaultReportWaits)
{
    // eqroots on 0 0 0 faults at once; its report then waits for room on
    // the full pipe. A termination signal, and a fault signal that another
    // process sends, must still end it, by that signal and with no report.
    const struct {
        int number;
        Sender sender;
    } rows[] = {
        {SIGTERM, Sender::kill},
        {SIGINT, Sender::kill},
        {SIGHUP, Sender::kill},
        {SIGSEGV, Sender::kill},
        {SIGFPE, Sender::sigqueue},
        {SIGBUS, Sender::tgkill},
        {SIGILL, Sender::kill},
        {SIGSEGV, Sender::tgkill},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(strsignal(r.number)) + " by sender " + std::to_string(static_cast<int>(r.sender)));
        ChildOnFullPipe run("eqroots", "0 0 0\n");
        ASSERT_TRUE(run.waiting());
        if (r.sender == Sender::kill)
            kill(run.child.pid, r.number);
        else if (r.sender == Sender::sigqueue)
            sigqueue(run.child.pid, r.number, sigval{});
        else
            syscall(SYS_tgkill, run.child.pid, run.child.pid, r.number);
        run.child.limit = Clock::now() + std::chrono::seconds(5);
        run.child.next_state(0);
        // A run that held the signal back goes on once the pipe drains.
        run.child.limit = Clock::now() + RUN_LIMIT;
        std::string written = run.out.take(run.child);
        run.child.finish();
        EXPECT_EQ(run.child.signal, r.number) << "ended with status " << run.child.status;
        EXPECT_EQ(written.size(), run.out.filler) << "the report reached the pipe";
    }
}

// What a sent fault signal leaves: the child ended by that signal, and
// what it wrote before is a prefix of what an undisturbed run writes.
void expect_ended_by(Child& child, int number, const std::string& out, const std::string& undisturbed)
{
    child.finish();
    EXPECT_EQ(child.signal, number) << "ended with status " << child.status;
    EXPECT_FALSE(out.empty());
    EXPECT_LT(out.size(), undisturbed.size());
    EXPECT_TRUE(undisturbed.compare(0, out.size(), out) == 0) << "not a prefix of the undisturbed output:\n" << out;
}

TEST(Signals, SentFaultSignalEndsTheRunWithoutAReport)
{
    // Sent by kill or by sigqueue while a write waits on a full pipe: no
    // processor fault, so no report, and no byte written twice.
    const std::string undisturbed = run_program("pairgrid", "0 60\n").out;
    ASSERT_EQ(undisturbed.size(), 29086u);
    for (int number : {SIGSEGV, SIGFPE}) {
        SCOPED_TRACE(strsignal(number));
        ChildOnFullPipe run("pairgrid", "0 60\n");
        ASSERT_TRUE(run.waiting());
        // A page of room, which the child fills again, then the signal.
        std::string written = run.out.take(run.child, 4096);
        ASSERT_TRUE(run.waiting());
        if (number == SIGSEGV)
            kill(run.child.pid, number);
        else
            sigqueue(run.child.pid, number, sigval{});
        written += run.out.take(run.child);
        ASSERT_GE(written.size(), run.out.filler);
        expect_ended_by(run.child, number, written.substr(run.out.filler), undisturbed);
    }
}

TEST(Signals, SentFaultSignalWhileATerminalTakesAWriteInParts)
{
    const std::string undisturbed = run_program("pairgrid", "0 60\n").out;
    Terminal terminal;
    ASSERT_TRUE(terminal.ready()) << "no pseudo-terminal on this machine";
    Child child("pairgrid", "0 60\n", terminal.slave, default_signals);
    terminal.close_slave();
    ASSERT_GT(child.pid, 0);

    // The terminal is full; reads of a few bytes at a time let the child's
    // writes go on in parts, and the signal comes in the middle.
    child.wait_for_no_progress();
    std::string out = read_output(terminal.master, child, 7, std::chrono::microseconds(200), 3000);
    ASSERT_EQ(waitpid(child.pid, nullptr, WNOHANG), 0) << "the terminal took the whole output at once";
    kill(child.pid, SIGSEGV);
    out += read_output(terminal.master, child, 65536, std::chrono::microseconds(0));
    expect_ended_by(child, SIGSEGV, out, undisturbed);
}

}  // namespace
