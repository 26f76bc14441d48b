// Saves under injected faults: what the user is told, and that the old file survives.
#include "document/Error.h"
#include "io/AtomicWrite.h"
#include "io/FileIO.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

std::string SaveError(const std::string& path, const Bytes& content, const SaveCalls& calls) {
    try {
        SaveFileAtomically(path, content.data(), content.size(), calls);
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return {};
}

// Takes at most `room` bytes in all, then fails with ENOSPC as a full disk does.
SaveCalls DiskWithRoomFor(std::size_t room) {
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

SaveCalls Failing(int error, std::function<int(int)> SaveCalls::*member) {
    SaveCalls calls = SystemSaveCalls();
    calls.*member = [error](int) {
        errno = error;
        return -1;
    };
    return calls;
}

} // namespace

TEST(AtomicWrite, EveryFailureSaysWhyAndKeepsTheOldFile) {
    test::TempFolder temp;
    const std::string path = temp.Path("p.txt");
    const Bytes old = {'o', 'l', 'd'};
    const Bytes content(263275, 'n');

    SaveCalls zeroWrite = SystemSaveCalls();
    zeroWrite.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
    SaveCalls failedRename = SystemSaveCalls();
    failedRename.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    SaveCalls eioWrite = SystemSaveCalls();
    eioWrite.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    const struct {
        const char* fault;
        SaveCalls calls;
        std::string message;
    } cases[] = {
        {"full disk", DiskWithRoomFor(57344), "disk full: wrote 57344 of 263275 bytes"},
        {"full at once", DiskWithRoomFor(0), "disk full: wrote 0 of 263275 bytes"},
        {"no progress", zeroWrite, "the disk took no more: wrote 0 of 263275 bytes"},
        {"write EIO", eioWrite, "input/output error: wrote 0 of 263275 bytes"},
        {"fdatasync EIO", Failing(EIO, &SaveCalls::fdatasync),
         "input/output error while the file was synced to disk; the old file is kept"},
        {"fdatasync ENOSPC", Failing(ENOSPC, &SaveCalls::fdatasync),
         "disk full while the file was synced to disk"},
        {"rename", failedRename, "; the old file is kept"},
    };
    for (const auto& c : cases) {
        WriteFileAtomically(path, old);
        const std::string error = SaveError(path, content, c.calls);
        EXPECT_EQ(error.rfind("cannot write '" + path + "': ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.fault << ": " << error;
        EXPECT_EQ(error.find("nknown"), std::string::npos) << error;
        EXPECT_EQ(ReadWholeFile(path), old) << c.fault;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp.Folder()), {}), 1) << c.fault;
    }
}

TEST(AtomicWrite, AFailedFolderSyncIsReportedAfterTheRename) {
    test::TempFolder temp;
    const std::string path = temp.Path("p.txt");
    const std::string error =
        SaveError(path, Bytes{'n', 'e', 'w'}, Failing(EIO, &SaveCalls::syncFolder));
    EXPECT_NE(error.find("input/output error while the folder was synced"), std::string::npos)
        << error;
    EXPECT_EQ(ReadWholeFile(path), (Bytes{'n', 'e', 'w'}));
    // A file system that cannot sync folders is no failure.
    EXPECT_EQ(SaveError(path, Bytes{'x'}, Failing(EINVAL, &SaveCalls::syncFolder)), "");
}

TEST(AtomicWrite, SavesOverKeepTheModeAndFollowLinks) {
    test::TempFolder temp;
    const std::string path = temp.Path("p.txt");
    WriteFileAtomically(path, Bytes{'a'});
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(path, temp.Path("link.txt"));

    WriteFileAtomically(temp.Path("link.txt"), Bytes{'b', 'c'});
    EXPECT_TRUE(fs::is_symlink(temp.Path("link.txt")));
    EXPECT_EQ(ReadWholeFile(path), (Bytes{'b', 'c'}));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Folder()), {}), 2);

    fs::create_directory(temp.Path("folder"));
    EXPECT_NE(SaveError(temp.Path("folder"), Bytes{'x'}, SystemSaveCalls()).find("is a directory"),
              std::string::npos);
}
