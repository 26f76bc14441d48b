// Saves under injected faults: what the user is told, and that the old file survives.
#include "io/AtomicWrite.h"
#include "document/Error.h"
#include "io/FileIO.h"

#include "SaveFaults.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace torvale;
namespace fs = std::filesystem;
using test::DiskWithRoomFor;

namespace {

std::string SaveError(const std::string& path, const Bytes& content, const SaveCalls& calls) {
    try {
        SaveFileAtomically(path, content.data(), content.size(), calls);
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return {};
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

// A save through a link writes the regular file at its end; anything else
// found under the name stays what it was, and the user is told why.
TEST(AtomicWrite, WhatIsNoRegularFileIsNeverReplaced) {
    test::TempFolder temp;
    const fs::path folder = temp.Folder();
    auto fifo = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"pipe", fifo, "is a pipe, not a regular file"},
        {"dangling", [&](const fs::path& p) { fs::create_symlink(folder / "nothing", p); },
         "is a link to '"},
        {"to-pipe",
         [&](const fs::path& p) {
             fifo(folder / "a-pipe");
             fs::create_symlink(folder / "a-pipe", p);
         },
         "is a link to a pipe, not to a regular file"},
        {"to-folder",
         [&](const fs::path& p) {
             fs::create_directory(folder / "a-folder");
             fs::create_symlink(folder / "a-folder", p);
         },
         "is a link to a directory"},
        {"device",
         [](const fs::path& p) {
             // A device node needs root; elsewhere a pipe stands in for it.
             if (::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                 ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
             }
         },
         ", not a regular file"},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / c.name;
        c.make(path);
        const auto before = fs::symlink_status(path).type();
        const std::string error = SaveError(path.string(), Bytes{'x'}, SystemSaveCalls());
        EXPECT_NE(error.find("cannot write '" + path.string() + "': "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder / "nothing"));
    // Nothing was left beside them: one entry a case, and the two link targets.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), std::size(cases) + 2);

    // A chain of links, as /dev/stdout is, ends at the file written.
    WriteFileAtomically((folder / "file").string(), Bytes{'a'});
    fs::create_symlink(folder / "file", folder / "first");
    fs::create_symlink(folder / "first", folder / "second");
    WriteFileAtomically((folder / "second").string(), Bytes{'b'});
    EXPECT_TRUE(fs::is_symlink(folder / "second") && fs::is_symlink(folder / "first"));
    EXPECT_EQ(ReadWholeFile((folder / "file").string()), Bytes{'b'});
}
