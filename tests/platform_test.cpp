// The failure numbers that the system calls give the system's error codes.

#include "platform.hpp"

#include <gtest/gtest.h>

#include <cerrno>

TEST(SystemErrors, FailureNumberOfEachErrorCode)
{
    struct Case {
        const char* name;
        int error;
        uint16_t failure;
    };
    const Case cases[] = {
        {"EIO", EIO, 161},  // a read fault
        {"ENOSPC", ENOSPC, 101},
        {"ENAMETOOLONG", ENAMETOOLONG, 3},
        {"EEXIST", EEXIST, 5},
        {"ENOTEMPTY", ENOTEMPTY, 5},
        {"ETXTBSY", ETXTBSY, 5},
        // Every other code keeps its own number.
        {"EBADF", EBADF, 9},
        {"EISDIR", EISDIR, 21},
        {"ENXIO", ENXIO, 6},
        {"EACCES", EACCES, 13},
        {"EINVAL", EINVAL, 22},
        {"EPERM", EPERM, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure_from_error(c.error), c.failure) << c.name;
}
