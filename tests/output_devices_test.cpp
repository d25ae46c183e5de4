// Standard output on devices that take a write in parts or refuse it: a
// full terminal while the program is stopped and continued, a non-blocking
// terminal read slowly, a file past the file-size limit; signals sent while
// a write waits on a full pipe or terminal; and the harness's own pipes of
// a fed child: an input that its pipe cannot hold is refused, and a
// standard error that outgrows its pipe is read while the child runs.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// rangeloops over the whole 16-bit range writes 1,211,308 bytes.
const std::string WHOLE_RANGE = "-32768 32767\n";

const std::string& whole_range_through_a_pipe()
{
    static const std::string out = run_program("rangeloops", WHOLE_RANGE).out;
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

// A fed child whose standard output is a terminal, which the test reads.
struct ChildOnTerminal {
    Terminal terminal;
    Child child;

    ChildOnTerminal(const std::string& program, const std::string& input, void (*prepare)() = nullptr)
    {
        if (terminal.ready())
            child.start_fed(program, input, terminal.slave.get(), prepare);
        terminal.slave.reset();
    }

    // Empty when the child runs, else why not.
    std::string started() const
    {
        if (terminal.master.get() < 0)
            return "no pseudo-terminal on this machine";
        return child.pid() > 0 ? "" : "not started";
    }

    // Reads at most limit bytes, chunk bytes a read and a pause after each.
    std::string take(size_t chunk, std::chrono::microseconds pause, size_t limit = SIZE_MAX)
    {
        return read_output(terminal.master.get(), deadline_in(RUN_LIMIT), chunk, pause, limit);
    }
};

TEST(TerminalOutput, StoppedAndContinuedWhileTheTerminalIsFull)
{
    ChildOnTerminal run("rangeloops", WHOLE_RANGE);
    ASSERT_EQ(run.started(), "");

    // Each time: the child blocks in a write on the full terminal, is
    // stopped and continued there, and then gets some room, never a whole
    // number of blocks, so that the next stop finds a write half done.
    std::string out;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(run.child.wait_until_sleeping_in(WRITE_WAIT, deadline_in(SEEN_LIMIT)), "");
        ASSERT_TRUE(run.child.stop_and_continue(deadline_in(SEEN_LIMIT))) << "ended with status " << run.child.status();
        out += run.take(1000, std::chrono::microseconds(0), 1000);
    }
    out += run.take(65536, std::chrono::microseconds(0));
    run.child.wait_for_end(deadline_in(RUN_LIMIT));
    expect_whole_range(out, run.child.errors(), run.child.status());
}

TEST(TerminalOutput, NonBlockingTerminalReadSlowly)
{
    ChildOnTerminal run("rangeloops", WHOLE_RANGE, make_output_non_blocking);
    ASSERT_EQ(run.started(), "");

    // The terminal fills up long before the first read, and later reads
    // make room in small parts.
    ASSERT_EQ(run.child.non_blocking({1}, deadline_in(SEEN_LIMIT)), "");
    ASSERT_EQ(run.child.wait_until_sleeping_in(OUTPUT_SELECT, deadline_in(SEEN_LIMIT)), "");
    std::string out = run.take(1500, std::chrono::microseconds(300));
    run.child.wait_for_end(deadline_in(RUN_LIMIT));
    expect_whole_range(out, run.child.errors(), run.child.status());
}

TEST(FileOutput, WritePastTheFileSizeLimitIs101)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "output_devices_XXXXXX";
    std::string name = dir.string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    std::filesystem::path file = std::filesystem::path(name) / "out";
    int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);

    Child child;
    child.start_fed("addtwo", "2 3\n", out, [] {
        rlimit none{};
        getrlimit(RLIMIT_FSIZE, &none);
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        signal(SIGXFSZ, SIG_DFL);  // what a shell gives the program
    });
    close(out);
    ASSERT_GT(child.pid(), 0);
    child.wait_for_end(deadline_in(RUN_LIMIT));
    EXPECT_EQ(child.status(), 101);
    EXPECT_EQ(masked(child.errors()), report(101, 1));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    std::filesystem::remove_all(name);
}

// A child whose standard output is a full pipe, with the default effect of
// every signal the tests send.
struct ChildOnFullPipe {
    FullPipe out;
    Child child;

    ChildOnFullPipe(const std::string& program, const std::string& input)
    {
        child.start_fed(program, input, out.write_end.get(), default_signals);
        out.write_end.reset();
    }

    // Asleep in a write to standard output, waiting for room: empty when it
    // is seen by the deadline, else why not.
    std::string waiting(Deadline deadline) const
    {
        return out.read_end.get() < 0 ? "no pipe" : child.wait_until_sleeping_in(WRITE_WAIT, deadline);
    }

    // Reads at most limit bytes, waiting while the child writes.
    std::string take(Deadline deadline, size_t limit = SIZE_MAX)
    {
        return read_output(out.read_end.get(), deadline, SIZE_MAX, std::chrono::microseconds(0), limit);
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
        ASSERT_EQ(run.waiting(deadline_in(SEEN_LIMIT)), "");
        if (r.sender == Sender::kill)
            kill(run.child.pid(), r.number);
        else if (r.sender == Sender::sigqueue)
            sigqueue(run.child.pid(), r.number, sigval{});
        else
            syscall(SYS_tgkill, run.child.pid(), run.child.pid(), r.number);
        run.child.next_state(0, deadline_in(std::chrono::seconds(5)));
        // A run that held the signal back goes on once the pipe drains.
        std::string written = run.take(deadline_in(RUN_LIMIT));
        run.child.wait_for_end(deadline_in(RUN_LIMIT));
        EXPECT_EQ(run.child.signal(), r.number) << "ended with status " << run.child.status();
        EXPECT_EQ(written.size(), run.out.filler) << "the report reached the pipe";
    }
}

// What a sent fault signal leaves: the child ended by that signal, and
// what it wrote before is a prefix of what an undisturbed run writes.
void expect_ended_by(Child& child, int number, const std::string& out, const std::string& undisturbed)
{
    child.wait_for_end(deadline_in(RUN_LIMIT));
    EXPECT_EQ(child.signal(), number) << "ended with status " << child.status();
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
        ASSERT_EQ(run.waiting(deadline_in(SEEN_LIMIT)), "");
        // A page of room, which the child fills again, then the signal.
        std::string written = run.take(deadline_in(RUN_LIMIT), 4096);
        ASSERT_EQ(run.waiting(deadline_in(SEEN_LIMIT)), "");
        if (number == SIGSEGV)
            kill(run.child.pid(), number);
        else
            sigqueue(run.child.pid(), number, sigval{});
        written += run.take(deadline_in(RUN_LIMIT));
        ASSERT_GE(written.size(), run.out.filler);
        expect_ended_by(run.child, number, written.substr(run.out.filler), undisturbed);
    }
}

TEST(Signals, SentFaultSignalWhileATerminalTakesAWriteInParts)
{
    const std::string undisturbed = run_program("pairgrid", "0 60\n").out;
    ASSERT_EQ(undisturbed.size(), 29086u);
    ChildOnTerminal run("pairgrid", "0 60\n", default_signals);
    ASSERT_EQ(run.started(), "");

    // The terminal is full; reads of a few bytes at a time let the child's
    // writes go on in parts, and the signal comes in the middle. Each time
    // the child is seen still waiting in its write: the terminal holds less
    // than the output less what the reads take.
    const char* const too_small = "the terminal took the whole output: the row needs one that holds less than 26 KB";
    ASSERT_EQ(run.child.wait_until_sleeping_in(WRITE_WAIT, deadline_in(SEEN_LIMIT)), "") << too_small;
    std::string out = run.take(7, std::chrono::microseconds(200), 3000);
    ASSERT_EQ(run.child.wait_until_sleeping_in(WRITE_WAIT, deadline_in(SEEN_LIMIT)), "") << too_small;
    kill(run.child.pid(), SIGSEGV);
    out += run.take(65536, std::chrono::microseconds(0));
    expect_ended_by(run.child, SIGSEGV, out, undisturbed);
}

TEST(Harness, InputThatThePipeCannotHoldIsRefused)
{
    // Its writing would wait for a reader that the child has not yet become.
    Child child;
    EXPECT_FALSE(child.start_fed("addtwo", std::string(size_t{1} << 20, ' '), -1));
    EXPECT_EQ(child.pid(), -1);
}

TEST(Harness, StandardErrorIsReadWhileTheChildRuns)
{
    // rangeloops with its standard output on the pipe of its standard
    // error: 1.2 MB, far more than the pipe holds.
    Child child;
    ASSERT_TRUE(child.start_fed("rangeloops", WHOLE_RANGE, -1, [] { dup2(2, 1); }));
    EXPECT_TRUE(child.wait_for_end(deadline_in(RUN_LIMIT))) << "killed at the deadline";
    expect_whole_range(child.errors(), "", child.status());
}

}  // namespace
