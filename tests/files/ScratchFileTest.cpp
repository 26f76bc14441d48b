#include "files/ScratchFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(ScratchFile, MadeOnceOwnerOnlyAndRewrittenByLaterLoads) {
    test::TempFolder folder;
    ScratchFile scratch(folder.Folder().string());
    EXPECT_TRUE(scratch.ScratchFileUnset());

    scratch.Write("first load, longer text\r\n");
    ASSERT_FALSE(scratch.ScratchFileUnset());
    const std::string name = scratch.Name();
    EXPECT_TRUE(
        std::regex_match(fs::path(name).filename().string(), std::regex("~co[0-9A-F]+\\.tmp")))
        << name;
    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    scratch.Write("second\r\n");
    EXPECT_EQ(scratch.Name(), name);
    EXPECT_EQ(ReadText(name), "second\r\n");
}

// Whatever is found under its name that is not the user's own regular file is
// left alone, and the text goes to a new scratch file made by the same rules.
TEST(ScratchFile, NeverWritesIntoAnythingPutInItsPlace) {
    test::TempFolder folder;
    const fs::path victim = folder.Folder() / "victim";
    int reader = -1;
    const struct {
        const char* planted;
        std::function<void(const std::string& name)> plant;
    } cases[] = {
        {"a link to another file",
         [&](const std::string& name) { fs::create_symlink(victim, name); }},
        {"a pipe with nobody reading",
         [](const std::string& name) { ::mkfifo(name.c_str(), 0666); }},
        // Before, the program text went to whoever read the pipe.
        {"a pipe someone reads",
         [&](const std::string& name) {
             ::mkfifo(name.c_str(), 0666);
             reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
         }},
        {"a folder", [](const std::string& name) { fs::create_directory(name); }},
        {"another user's file",
         [](const std::string& name) {
             std::ofstream(name) << "theirs";
             // Only root can give a file away; elsewhere this case is the user's own file.
             if (::chown(name.c_str(), 65534, 65534) != 0)
                 fs::permissions(name, fs::perms::owner_read);
         }},
    };
    for (const auto& c : cases) {
        std::ofstream(victim) << "keep";
        std::string planted, made;
        {
            ScratchFile scratch(folder.Folder().string());
            scratch.Write("first");
            planted = scratch.Name();
            fs::remove(planted);
            c.plant(planted);

            scratch.Write("program text");
            EXPECT_NE(scratch.Name(), planted) << c.planted;
            EXPECT_EQ(ReadText(scratch.Name()), "program text") << c.planted;
            EXPECT_EQ(ReadText(victim.string()), "keep") << c.planted;
            struct stat info {};
            ASSERT_EQ(::lstat(scratch.Name().c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & 0777) == 0600) << c.planted;
            if (reader >= 0) {
                char byte;
                EXPECT_LE(::read(reader, &byte, 1), 0) << c.planted << ": the pipe got the text";
                ::close(reader);
                reader = -1;
            }
            made = scratch.Name();
        }
        // What was planted stays; the scratch file goes with its owner.
        EXPECT_FALSE(fs::exists(fs::symlink_status(made))) << c.planted;
        EXPECT_TRUE(fs::exists(fs::symlink_status(planted))) << c.planted;
        fs::remove_all(planted);
    }
}

TEST(ScratchFile, RemovedByACleanerIsMadeAgainByTheSameRules) {
    test::TempFolder folder;
    ScratchFile scratch(folder.Folder().string());
    scratch.Write("first");
    fs::remove(scratch.Name());

    scratch.Write("second");
    EXPECT_EQ(ReadText(scratch.Name()), "second");
    EXPECT_EQ(fs::path(scratch.Name()).parent_path(), folder.Folder());
    EXPECT_TRUE(std::regex_match(fs::path(scratch.Name()).filename().string(),
                                 std::regex("~co[0-9A-F]+\\.tmp")));
    struct stat info {};
    ASSERT_EQ(::lstat(scratch.Name().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
