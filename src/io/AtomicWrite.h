// A save that either replaces the file with all its bytes on disk or leaves the old one.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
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

// The file a save to path replaces: path itself, or the regular file a link
// names, so the link stays and its target gets the new content. Anything else
// is never replaced: a folder, a device, a pipe or a socket, and a link to
// nothing, refused with TorvaleError "cannot write 'PATH': REASON".
std::string SaveTarget(const std::string& path);

// Bytes handed over a piece at a time into a new file beside the target
// (SaveTarget); Commit syncs it, renames it over the target and syncs the
// folder. Until then, and after any failure, the old file stays whole, and a
// file never committed is removed. Every failure throws TorvaleError
// "cannot write 'PATH': REASON"; a short write says how far it got ("disk
// full: wrote 57344 of 263275 bytes", the total when it was given).
class AtomicFile {
  public:
    explicit AtomicFile(const std::string& path, std::optional<std::size_t> totalSize = {},
                        const SaveCalls& calls = SystemSaveCalls());
    // Standard output, the stream a front end writes to: the bytes go out as
    // they come, as a pipe or terminal takes them; there is no old file to
    // keep, so Commit only flushes and checks.
    static AtomicFile StandardOutput(std::ostream& out);
    ~AtomicFile();
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Append(const void* data, std::size_t size);
    void Commit();
    // Gives the file up (the old one stays) and throws TorvaleError with the
    // reason, worded as every other failure of this file.
    [[noreturn]] void Fail(const std::string& reason);

  private:
    explicit AtomicFile(std::ostream& out);

    std::string path_;   // as the user named it, for messages
    std::string target_; // the file replaced
    std::string temporary_;
    int fd_ = -1;
    std::ostream* standardOutput_ = nullptr;
    bool committed_ = false;
    std::size_t written_ = 0;
    std::optional<std::size_t> totalSize_;
    SaveCalls calls_;
};

// The whole of a file's bytes in one AtomicFile.
void SaveFileAtomically(const std::string& path, const void* data, std::size_t size,
                        const SaveCalls& calls = SystemSaveCalls());

} // namespace torvale
