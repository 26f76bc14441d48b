// A save that either replaces the file with all its bytes on disk or leaves the old one.
#include "io/AtomicWrite.h"

#include "document/Error.h"
#include "document/MessageText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace torvale {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw TorvaleError("cannot write " + Quoted(path) + ": " + reason);
}

// A link saved over keeps pointing at the file it names: the new content
// goes to that file, as an editor's save does.
std::filesystem::path FinalPath(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto target = std::filesystem::weakly_canonical(path, error);
        if (!error)
            return target;
    }
    return path;
}

// The mode of the file saved over, or what a new file gets under the umask.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
        : name_(target.string() + ".XXXXXX") {
        fd_ = ::mkstemp(name_.data());
    }
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void Committed() { committed_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool committed_ = false;
};

int SyncFolderOf(int fd) { return ::fsync(fd); }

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

void SaveFileAtomically(const std::string& path, const void* data, std::size_t size,
                        const SaveCalls& calls) {
    const std::filesystem::path target = FinalPath(path);
    std::error_code error;
    if (std::filesystem::is_directory(target, error))
        Fail(path, "is a directory");
    const mode_t mode = ModeFor(target);

    TemporaryFile file(target);
    if (file.Fd() < 0)
        Fail(path, ReasonOfError(errno));
    ::fchmod(file.Fd(), mode);

    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        errno = 0;
        const ssize_t n = calls.write(file.Fd(), bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = n < 0 ? ReasonOfError(errno) : "the disk took no more";
            Fail(path, reason + ": wrote " + std::to_string(done) + " of " + CountOf(size, "byte"));
        }
        done += static_cast<std::size_t>(n);
    }
    // Without the sync a crash after the rename could leave an empty or
    // partial file where the old one was.
    if (calls.fdatasync(file.Fd()) != 0)
        Fail(path, ReasonOfError(errno) + " while the file was synced to disk; the old file is kept");
    if (file.Close() != 0)
        Fail(path, ReasonOfError(errno) + " while the file was closed; the old file is kept");
    if (calls.rename(file.Name().c_str(), target.c_str()) != 0)
        Fail(path, ReasonOfError(errno) + "; the old file is kept");
    file.Committed();

    const std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return; // a folder we may write but not open: the rename stands as it is
    const int synced = calls.syncFolder(folder);
    const int syncError = errno;
    ::close(folder);
    // Some file systems cannot sync a folder at all; that is no failure of this save.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP)
        Fail(path, ReasonOfError(syncError) + " while the folder was synced; the file is replaced, "
                                         "but a crash now could still lose the change");
}

} // namespace torvale
