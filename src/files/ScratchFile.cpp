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
#include <unistd.h>

namespace torvale {
namespace {

void WriteAll(int fd, const std::string& text, const std::string& name) {
    std::size_t done = 0;
    while (done < text.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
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

void ScratchFile::MakeName() {
    std::filesystem::path folder = folder_;
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = "/tmp";
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(random()));
        const std::string name = (folder / ("~co" + std::string(hex) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            name_ = name;
            return;
        }
        if (errno != EEXIST)
            throw TorvaleError("cannot make a scratch file in " + Quoted(folder.string()) +
                               ": " + ReasonOfError(errno));
    }
    throw TorvaleError("cannot make a scratch file in " + Quoted(folder.string()));
}

void ScratchFile::Write(const std::string& text) {
    if (ScratchFileUnset())
        MakeName();
    // O_NOFOLLOW: the name is ours, and a link put in its place must not redirect the write.
    int fd = ::open(name_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // A cleaner of the temporary folder took it: make a new one by the same rules.
        MakeName();
        fd = ::open(name_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        throw TorvaleError("cannot write the scratch file " + Quoted(name_) + ": " +
                           ReasonOfError(errno));
    WriteAll(fd, text, name_);
}

} // namespace torvale
