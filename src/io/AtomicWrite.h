// A save that either replaces the file with all its bytes on disk or leaves the old one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace torvale {

// The system calls a save makes. The real ones by default; a test puts a
// failing one in (a full disk, an I/O error) to see what the user is told.
struct SaveCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fdatasync;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(int fd)> syncFolder;
};

const SaveCalls& SystemSaveCalls();

// Writes the bytes to a new file beside the target, syncs it, renames it
// over the target and syncs the folder. Any failure before the rename
// removes the new file and leaves the old one whole. Throws TorvaleError
// "cannot write 'PATH': REASON"; a short write says how far it got
// ("disk full: wrote 57344 of 263275 bytes").
void SaveFileAtomically(const std::string& path, const void* data, std::size_t size,
                        const SaveCalls& calls = SystemSaveCalls());

} // namespace torvale
