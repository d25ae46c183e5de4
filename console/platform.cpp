// System services on POSIX.

#include "platform.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/select.h>
#include <unistd.h>

void system_start()
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

uint16_t failure_from_error(int error)
{
    switch (error) {
    case EIO:
        return 161;  // read fault
    case ENOSPC:
        return 101;  // disk full
    case ENAMETOOLONG:
        return 3;
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY:
        return 5;
    default:
        return static_cast<uint16_t>(error);
    }
}

// A non-blocking standard stream that is not ready yet: wait until it is.
// select, not poll: poll refuses even one descriptor under an open-file
// limit of 0, while select takes any handle below FD_SETSIZE. Where the
// wait cannot be made, it pauses 10 ms instead, so that the caller's retry
// never becomes a busy loop.
static void wait_until_ready(int handle, bool for_writing)
{
    while (handle >= 0 && handle < FD_SETSIZE) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(handle, &ready);
        fd_set* reading = for_writing ? nullptr : &ready;
        fd_set* writing = for_writing ? &ready : nullptr;
        if (select(handle + 1, reading, writing, nullptr, nullptr) >= 0)
            return;
        if (errno != EINTR)
            break;
    }
    timespec pause{0, 10L * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

int32_t system_read(int handle, uint8_t* buffer, int32_t size, uint16_t& failure)
{
    for (;;) {
        ssize_t got = read(handle, buffer, static_cast<size_t>(size));
        if (got >= 0)
            return static_cast<int32_t>(got);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_ready(handle, false);
            continue;
        }
        if (errno != EPIPE)  // a broken pipe is the end of the input
            failure = failure_from_error(errno);
        return 0;
    }
}

int32_t system_write(int handle, const uint8_t* bytes, int32_t size)
{
    for (;;) {
        ssize_t put = write(handle, bytes, static_cast<size_t>(size));
        if (put >= 0)
            return static_cast<int32_t>(put);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_until_ready(handle, true);
            continue;
        }
        return -1;
    }
}

void system_exit(int32_t status)
{
    _exit(status > 255 ? 255 : status);
}
