// A save that either replaces the file with all its bytes on disk or leaves the old one.
#include "io/AtomicWrite.h"

#include "document/Error.h"
#include "document/MessageText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace torvale {
namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw TorvaleError("cannot write " + Quoted(path) + ": " + reason);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

std::string LinkText(const std::string& path) {
    char text[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

// The mode of the file saved over, or what a new file gets under the umask.
mode_t ModeFor(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int SyncFolderOf(int fd) {
    return ::fsync(fd);
}

} // namespace

const SaveCalls& SystemSaveCalls() {
    static const SaveCalls calls = {
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fdatasync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        SyncFolderOf,
    };
    return calls;
}

std::string SaveTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return path; // a new file; a missing folder is reported when it is made
        Refuse(path, ReasonOfError(errno));
    }
    if (!S_ISLNK(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) Refuse(path, "is a directory");
        if (!S_ISREG(info.st_mode))
            Refuse(path, std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
        return path;
    }
    // Renaming over the link itself would replace it (and a system link such
    // as /dev/stdout with it) by a plain file.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            Refuse(path, "is a link to " + Quoted(LinkText(path)) + ", which does not exist");
        Refuse(path, ReasonOfError(errno));
    }
    if (!S_ISREG(info.st_mode))
        Refuse(path,
               std::string("is a link to ") + KindOf(info.st_mode) + ", not to a regular file");
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) Refuse(path, ReasonOfError(errno));
    std::string target = resolved;
    std::free(resolved);
    return target;
}

AtomicFile::AtomicFile(const std::string& path, std::optional<std::size_t> totalSize,
                       const SaveCalls& calls)
    : path_(path), target_(SaveTarget(path)), totalSize_(totalSize), calls_(calls) {
    const mode_t mode = ModeFor(target_);
    temporary_ = target_ + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        Refuse(path_, ReasonOfError(errno));
    }
    ::fchmod(fd_, mode);
}

AtomicFile::AtomicFile(std::ostream& out) : path_("standard output"), standardOutput_(&out) {}

AtomicFile AtomicFile::StandardOutput(std::ostream& out) {
    return AtomicFile(out);
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)), fd_(other.fd_),
      standardOutput_(other.standardOutput_), committed_(other.committed_),
      written_(other.written_), totalSize_(other.totalSize_), calls_(std::move(other.calls_)) {
    other.fd_ = -1;
    other.temporary_.clear();
}

AtomicFile::~AtomicFile() {
    if (standardOutput_) return;
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFile::Fail(const std::string& reason) {
    if (!standardOutput_) {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    fd_ = -1;
    throw TorvaleError(standardOutput_ ? "cannot write to standard output: " + reason
                                       : "cannot write " + Quoted(path_) + ": " + reason);
}

namespace {

// A stream keeps no reason of its own: the last failed system call's, if any.
std::string StreamFailure() {
    return errno ? ReasonOfError(errno) : std::string("the output took no more");
}

} // namespace

void AtomicFile::Append(const void* data, std::size_t size) {
    if (standardOutput_) {
        errno = 0;
        standardOutput_->write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!*standardOutput_) Fail(StreamFailure());
        return;
    }
    if (fd_ < 0 || committed_) Fail("the file was already closed");
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        errno = 0;
        const ssize_t n = calls_.write(fd_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string reason = n < 0 ? ReasonOfError(errno) : "the disk took no more";
            const std::size_t wrote = written_ + done;
            Fail(reason + ": wrote " +
                 (totalSize_ ? std::to_string(wrote) + " of " + CountOf(*totalSize_, "byte")
                             : CountOf(wrote, "byte")));
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += size;
}

void AtomicFile::Commit() {
    if (standardOutput_) {
        errno = 0;
        standardOutput_->flush();
        if (!*standardOutput_) Fail(StreamFailure());
        return;
    }
    if (fd_ < 0 || committed_) Fail("the file was already closed");
    // Without the sync a crash after the rename could leave an empty or
    // partial file where the old one was.
    if (calls_.fdatasync(fd_) != 0)
        Fail(ReasonOfError(errno) + " while the file was synced to disk; the old file is kept");
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        Fail(ReasonOfError(errno) + " while the file was closed; the old file is kept");
    if (calls_.rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail(ReasonOfError(errno) + "; the old file is kept");
    committed_ = true;

    const std::filesystem::path target = target_;
    const std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return; // a folder we may write but not open: the rename stands as it is
    const int synced = calls_.syncFolder(folder);
    const int syncError = errno;
    ::close(folder);
    // Some file systems cannot sync a folder at all; that is no failure of this save.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP)
        Fail(ReasonOfError(syncError) + " while the folder was synced; the file is replaced, "
                                        "but a crash now could still lose the change");
}

void SaveFileAtomically(const std::string& path, const void* data, std::size_t size,
                        const SaveCalls& calls) {
    AtomicFile file(path, size, calls);
    file.Append(data, size);
    file.Commit();
}

} // namespace torvale
