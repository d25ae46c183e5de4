/*
 * Starts the built console programs as child processes for the tests and watches them from
 * outside. start_program forks, puts the given descriptors on 0 to 2, runs an optional prepare
 * hook in the child and execs the program. Child::start_fed writes the whole input into a pipe
 * before the start, then runs a thread that collects standard error. Child follows the process
 * through wait4 and /proc, keeping its status, signal and resource usage, and kills it past a
 * deadline or when destroyed unended.
 */
#include "child.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using std::chrono::milliseconds;

void Fd::reset(int fd)
{
    // Closes any descriptor held before, so a reset never leaks one; a negative fd leaves nothing
    // held.
    if (fd_ >= 0)
        close(fd_);
    fd_ = fd;
}

std::string program_path(const std::string& program)
{
    return std::string(PROGRAM_DIR) + "/" + program;
}

// In the child: a set-up step that failed ends it before the program
// starts, saying which on its standard error.
static void give_up(const char* what)
{
    // Only write and _exit, since this runs in the forked child and _exit skips the test process's
    // exit handlers; the status is 126.
    ssize_t ignored = write(2, what, strlen(what));
    (void)ignored;
    _exit(126);
}

static void set_non_blocking(int fd)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        give_up("[no non-blocking mode]");
}

// The hooks below are meant as prepare arguments of start: they run in the child after 0 to 2 are
// in place and before exec.
void make_non_blocking()
{
    set_non_blocking(0);
    set_non_blocking(1);
}

void make_output_non_blocking()
{
    set_non_blocking(1);
}

void enter_background_of_terminal()
{
    // setsid leaves this child a session leader with no terminal, which TIOCSCTTY needs to make
    // descriptor 0 its controlling terminal.
    if (setsid() < 0 || ioctl(0, TIOCSCTTY, 0) != 0)
        give_up("[no controlling terminal]");
    pid_t program = fork();
    if (program < 0)
        give_up("[no fork]");
    // This process stays in the foreground group and ends as the program does: by the same signal,
    // default action restored first, or with its exit status.
    if (program != 0) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) { }
        if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
    // The program takes a group of its own, which is not the foreground group, so it runs in the
    // background of the terminal.
    if (setpgid(0, 0) != 0)
        give_up("[no process group]");
    // Ignored, SIGTTIN no longer stops a background read from the terminal; the read fails
    // instead.
    signal(SIGTTIN, SIG_IGN);
}

void block_fault_signals()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : {SIGFPE, SIGSEGV, SIGILL, SIGBUS, SIGINT})
        sigaddset(&blocked, signal);
    // The mask is kept across exec, so the program starts with these signals blocked.
    if (sigprocmask(SIG_BLOCK, &blocked, nullptr) != 0)
        give_up("[no signal mask]");
}

void default_signals()
{
    // A zero core limit keeps a program ended by a fault from leaving a core file.
    rlimit no_core{0, 0};
    if (setrlimit(RLIMIT_CORE, &no_core) != 0)
        give_up("[no core-file limit]");
    sigset_t set;
    sigemptyset(&set);
    // Default actions and no block for these signals, since ignored signals and the mask carry
    // over from the test process through exec.
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGFPE, SIGBUS, SIGILL}) {
        signal(number, SIG_DFL);
        sigaddset(&set, number);
    }
    if (sigprocmask(SIG_UNBLOCK, &set, nullptr) != 0)
        give_up("[no signal mask]");
}

// Starts the program as Child::start says; the child's process id, or -1.
static pid_t start_program(const std::string& program, int in, int out, int err, void (*prepare)())
{
    std::string path = program_path(program);
    // Ignored here, so that a write to a child's closed pipe fails instead
    // of ending the test process.
    signal(SIGPIPE, SIG_IGN);
    pid_t child = fork();
    if (child == 0) {
        // Each stream first to a descriptor above 2, so that no dup2 below
        // overwrites another: a test process started without a standard
        // stream gets its own pipes on descriptors 0 to 2.
        int given[3] = {in, out, err};
        int streams[3];
        for (int fd = 0; fd < 3; ++fd) {
            // The copies carry close-on-exec and vanish at exec; dup2 gives 0 to 2 copies without
            // that flag, so only those reach the program.
            streams[fd] = given[fd] < 0 ? -1 : fcntl(given[fd], F_DUPFD_CLOEXEC, 3);
            if (given[fd] >= 0 && streams[fd] < 0)
                give_up("[no copy of a standard stream]");
        }
        for (int fd = 0; fd < 3; ++fd) {
            if (streams[fd] < 0)
                close(fd);
            else if (dup2(streams[fd], fd) != fd)
                give_up("[no standard stream in its place]");
        }
        if (prepare != nullptr)
            prepare();
        // Back to default, since an ignored SIGPIPE would carry over exec.
        signal(SIGPIPE, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        give_up("[cannot start the program]");
    }
    return child;
}

// Each is matched against the start of /proc/<pid>/syscall, which gives the system call number and
// then its arguments in hex.
const std::vector<std::string> WRITE_WAIT = {"1 0x1"};
const std::vector<std::string> INPUT_SELECT = {"23 0x1", "270 0x1"};
const std::vector<std::string> OUTPUT_SELECT = {"23 0x2", "270 0x2"};

// The text of one of the child's files in /proc, its first 512 bytes; none
// when the file cannot be read, with errno saying why.
static std::optional<std::string> proc_text(pid_t child, const std::string& file)
{
    std::string path = "/proc/" + std::to_string(child) + "/" + file;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[512];
    // One read, so text past 512 bytes is dropped; errno is kept across close so callers see why a
    // read failed.
    ssize_t got = read(fd, buffer, sizeof buffer);
    int error = errno;
    close(fd);
    if (got < 0) {
        errno = error;
        return std::nullopt;
    }
    return std::string(buffer, static_cast<size_t>(got));
}

// Its first line.
static std::optional<std::string> proc_line(pid_t child, const std::string& file)
{
    std::optional<std::string> text = proc_text(child, file);
    return text ? std::optional(text->substr(0, text->find('\n'))) : std::nullopt;
}

// The child's state letter from /proc/<pid>/stat ('S' asleep, 'Z' ended),
// and its name; '?' when it cannot be read.
static char proc_state(pid_t child, std::string* name = nullptr)
{
    std::string stat = proc_line(child, "stat").value_or("");
    size_t name_start = stat.find('(');
    // rfind, because the name itself may hold ')'; in "812 (least3) S 1 ..." the name is least3
    // and 'S' sits two bytes after the last ')'.
    size_t name_end = stat.rfind(')');
    if (name_start == std::string::npos || name_end == std::string::npos || name_end + 2 >= stat.size())
        return '?';
    if (name != nullptr)
        *name = stat.substr(name_start + 1, name_end - name_start - 1);
    return stat[name_end + 2];
}

static bool begins_one_of(const std::string& text, const std::vector<std::string>& calls)
{
    // An empty list accepts any call; the blank after the entry keeps "23 0x1" from matching "23
    // 0x10".
    return calls.empty() ||
        std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return text.starts_with(call + " "); });
}

// Waits until the child, named name when a name is given, sleeps in one of
// the calls; empty when it does, else why not.
static std::string wait_sleeping(
    pid_t child, const std::string& name, const std::vector<std::string>& calls, Deadline deadline)
{
    std::string seen = "nothing";
    while (std::chrono::steady_clock::now() < deadline) {
        std::string now_named;
        char state = proc_state(child, &now_named);
        if (state == 'Z' || state == 'X')
            return "the child ended (last seen: " + seen + ")";
        // The name check waits out the time between fork and exec, when the child still sleeps
        // under the test process's name.
        if (state == 'S' && (name.empty() || now_named == name)) {
            if (calls.empty())
                return "";
            std::optional<std::string> call = proc_line(child, "syscall");
            if (!call)
                return "/proc/" + std::to_string(child) + "/syscall cannot be read (" + strerror(errno) +
                    "): the system keeps the child's system calls from this process (a ptrace restriction?)";
            if (begins_one_of(*call, calls))
                return "";
            seen = "'" + now_named + "' asleep in system call " + *call;
        } else if (state != '?') {
            seen = "'" + now_named + "' in state " + state;
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    std::string wanted;
    for (const std::string& call : calls)
        wanted += (wanted.empty() ? "" : " or ") + ("\"" + call + "\"");
    return "not seen asleep" + (wanted.empty() ? "" : " in system call " + wanted) +
        " by the deadline (last seen: " + seen + ")";
}

Child::~Child()
{
    // An unended child is killed and reaped, so none is left as a zombie; ending_ then lets the
    // reader thread drain the pipe and stop.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) { }
    }
    ending_ = true;
    if (reader_.joinable())
        reader_.join();
}

bool Child::start(const std::string& program, int in, int out, int err, void (*prepare)())
{
    // The system keeps the first 15 bytes of the program's file name.
    name_ = program.substr(program.rfind('/') + 1).substr(0, 15);
    pid_ = start_program(program, in, out, err, prepare);
    return pid_ > 0;
}

bool Child::start_fed(const std::string& program, const std::string& input, int out, void (*prepare)())
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    Fd in(ends[0]), to_child(ends[1]);
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    Fd errors(ends[1]);
    // errors_ keeps the read end; in, to_child and errors close this process's copies on return,
    // so each pipe ends when the child closes its side.
    errors_.reset(ends[0]);
    // Written without waiting: an input that the pipe cannot hold is cut
    // short, and refused.
    if (fcntl(to_child.get(), F_SETFL, O_NONBLOCK) != 0 ||
        write(to_child.get(), input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
        !start(program, in.get(), out, errors.get(), prepare))
        return false;
    reader_ = std::thread(&Child::read_errors, this);
    return true;
}

// In a thread of its own: reads the child's standard error until the child
// closes it, or until the child has ended and nothing more is there.
void Child::read_errors()
{
    char buffer[4096];
    for (;;) {
        // Taken before poll: once ending_ is set, one poll without waiting follows and an empty
        // pipe ends the loop; until then the 100 ms poll lets the thread notice it.
        bool last = ending_;
        pollfd ready{errors_.get(), POLLIN, 0};
        int seen = poll(&ready, 1, last ? 0 : 100);
        if ((seen < 0 && errno == EINTR) || (seen == 0 && !last))
            continue;
        // A ready descriptor that the child has closed reads 0, which ends the loop too.
        ssize_t got = seen > 0 ? read(errors_.get(), buffer, sizeof buffer) : 0;
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        error_text_.append(buffer, static_cast<size_t>(got));
    }
}

bool Child::has_exited() const
{
    char state = pid_ > 0 && !ended_ ? proc_state(pid_) : 'X';
    return ended_ || state == 'Z' || state == 'X';
}

bool Child::is_program() const
{
    std::string now_named;
    // A matching name means exec has happened, since before it the child has the test process's
    // name.
    return pid_ > 0 && !ended_ && proc_state(pid_, &now_named) != '?' && now_named == name_;
}

double Child::cpu_seconds() const
{
    // Example: user 1 s 200000 µs and system 0 s 300000 µs give 1.5 seconds.
    return static_cast<double>(usage_.ru_utime.tv_sec + usage_.ru_stime.tv_sec) +
        static_cast<double>(usage_.ru_utime.tv_usec + usage_.ru_stime.tv_usec) / 1e6;
}

std::optional<int> Child::next_state(int flags, Deadline deadline)
{
    while (pid_ > 0 && !ended_ && std::chrono::steady_clock::now() < deadline) {
        int state = 0;
        // WNOHANG is always added and polled each millisecond, so the deadline can cut the wait;
        // ended_ stays false for stop and continue reports.
        if (wait4(pid_, &state, flags | WNOHANG, &usage_) == pid_) {
            ended_ = WIFEXITED(state) || WIFSIGNALED(state);
            if (WIFEXITED(state))
                status_ = WEXITSTATUS(state);
            if (WIFSIGNALED(state))
                signal_ = WTERMSIG(state);
            return state;
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    return std::nullopt;
}

bool Child::wait_for_end(Deadline deadline)
{
    while (!ended_ && next_state(0, deadline)) { }
    if (ended_ || pid_ <= 0)
        return ended_;
    // Past the deadline the child is killed and reaped, and false tells the caller it did not end
    // by itself.
    kill(pid_, SIGKILL);
    int state = 0;
    while (wait4(pid_, &state, 0, &usage_) < 0 && errno == EINTR) { }
    ended_ = true;
    return false;
}

bool Child::stop_and_continue(Deadline deadline)
{
    if (pid_ <= 0 || kill(pid_, SIGSTOP) != 0)
        return false;
    std::optional<int> stopped = next_state(WUNTRACED, deadline);
    if (!stopped || !WIFSTOPPED(*stopped) || kill(pid_, SIGCONT) != 0)
        return false;
    std::optional<int> continued = next_state(WCONTINUED, deadline);
    return continued && WIFCONTINUED(*continued);
}

std::string Child::wait_until_sleeping_in(const std::vector<std::string>& calls, Deadline deadline) const
{
    if (pid_ <= 0 || ended_)
        return "the child is not running";
    return wait_sleeping(pid_, name_, calls, deadline);
}

std::string Child::non_blocking(std::initializer_list<int> fds, Deadline deadline) const
{
    // Waiting for any sleep, under the program's name, means the flags are read once the program
    // itself runs.
    std::string why = wait_until_sleeping_in({}, deadline);
    if (!why.empty())
        return why;
    for (int fd : fds) {
        std::string file = "fdinfo/" + std::to_string(fd);
        std::string info = proc_text(pid_, file).value_or("");
        size_t flags = info.find("flags:");
        if (flags == std::string::npos)
            return "/proc/" + std::to_string(pid_) + "/" + file + " cannot be read";
        // fdinfo gives the flags in octal, hence base 8.
        if ((std::stoul(info.substr(flags + 6), nullptr, 8) & O_NONBLOCK) == 0)
            return "descriptor " + std::to_string(fd) + " of the child is blocking";
    }
    return "";
}

std::string Child::errors()
{
    // Empty until the child has ended; joining makes sure the reader has taken everything from the
    // pipe.
    if (!ended_)
        return "";
    ending_ = true;
    if (reader_.joinable())
        reader_.join();
    return error_text_;
}

Terminal::Terminal()
{
    master.reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.get() < 0 || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0)
        return;
    slave.reset(open(ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios raw{};
    if (slave.get() < 0 || tcgetattr(slave.get(), &raw) != 0)
        return;
    // Raw mode passes bytes unchanged, with no line editing, echo or line-end translation.
    cfmakeraw(&raw);
    tcsetattr(slave.get(), TCSANOW, &raw);
}

FullPipe::FullPipe()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    // Filled without waiting, then blocking again for the child.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    std::string block(4096, 'f');
    // 4096-byte writes until refused, then single bytes, so the pipe holds all it can take; filler
    // counts them, and blocking mode returns after.
    for (size_t part : {block.size(), size_t{1}})
        for (ssize_t put; (put = write(ends[1], block.data(), part)) > 0;)
            filler += static_cast<size_t>(put);
    fcntl(ends[1], F_SETFL, 0);
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
}

std::string read_output(int fd, Deadline deadline, size_t chunk, std::chrono::microseconds pause, size_t limit)
{
    std::string out;
    char buffer[65536];
    // Each read takes at most chunk bytes, with pause after it, until limit bytes, the deadline,
    // end of file or a read error; the 100 ms poll keeps the deadline checked while nothing comes.
    chunk = std::min(chunk, sizeof buffer);
    while (out.size() < limit && std::chrono::steady_clock::now() < deadline) {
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
