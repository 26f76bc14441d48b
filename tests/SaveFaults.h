// Save calls that fail as a full disk does, for tests of what a save tells the user.
#pragma once

#include "io/AtomicWrite.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace torvale::test {

// Takes at most `room` bytes in all, then fails with ENOSPC as a full disk does.
inline SaveCalls DiskWithRoomFor(std::size_t room) {
    SaveCalls calls = SystemSaveCalls();
    auto left = std::make_shared<std::size_t>(room);
    calls.write = [left](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min({size, *left, std::size_t{4096}});
        *left -= n;
        return SystemSaveCalls().write(fd, data, n);
    };
    return calls;
}

} // namespace torvale::test
