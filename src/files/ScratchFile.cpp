// The scratch file a load passes the inflated program text through.
#include "files/ScratchFile.h"

#include "document/Error.h"
#include "document/MessageText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace torvale {
namespace {

void WriteAll(int fd, const std::string& text, const std::string& name) {
    std::size_t done = 0;
    while (done < text.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string reason = n < 0 ? ReasonOfError(errno) : "the disk took no more";
            ::close(fd);
            throw TorvaleError("cannot write the scratch file " + Quoted(name) + ": " + reason +
                               ": wrote " + std::to_string(done) + " of " +
                               CountOf(text.size(), "byte"));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        throw TorvaleError("cannot write the scratch file " + Quoted(name) + ": " +
                           ReasonOfError(errno));
}

} // namespace

ScratchFile::ScratchFile(std::string folder) : folder_(std::move(folder)) {}

ScratchFile::~ScratchFile() {
    Remove();
}

void ScratchFile::Remove() {
    struct stat info {};
    if (name_.empty() || ::lstat(name_.c_str(), &info) != 0) return;
    if (S_ISREG(info.st_mode) && info.st_dev == device_ && info.st_ino == inode_)
        ::unlink(name_.c_str());
}

void ScratchFile::MakeName() {
    std::filesystem::path folder = folder_;
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error) folder = "/tmp";
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(random()));
        const std::string name = (folder / ("~co" + std::string(hex) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0) {
                device_ = info.st_dev;
                inode_ = info.st_ino;
            }
            ::close(fd);
            name_ = name;
            return;
        }
        if (errno != EEXIST)
            throw TorvaleError("cannot make a scratch file in " + Quoted(folder.string()) + ": " +
                               ReasonOfError(errno));
    }
    throw TorvaleError("cannot make a scratch file in " + Quoted(folder.string()));
}

int ScratchFile::OpenOwnFile() {
    // O_NONBLOCK: a pipe put in its place must not hold the load up.
    const int fd = ::open(name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return fd;
}

void ScratchFile::Write(const std::string& text) {
    if (ScratchFileUnset()) MakeName();
    int fd = OpenOwnFile();
    if (fd < 0) {
        // Removed by a cleaner of the temporary folder, or something else put
        // under its name: a new one by the same rules.
        MakeName();
        fd = OpenOwnFile();
    }
    if (fd < 0)
        throw TorvaleError("cannot write the scratch file " + Quoted(name_) + ": " +
                           ReasonOfError(errno));
    // Truncated only once it is known to be ours.
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throw TorvaleError("cannot write the scratch file " + Quoted(name_) + ": " +
                           ReasonOfError(error));
    }
    WriteAll(fd, text, name_);
}

} // namespace torvale
