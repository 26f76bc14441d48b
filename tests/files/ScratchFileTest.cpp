#include "files/ScratchFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>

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
    EXPECT_TRUE(std::regex_match(fs::path(name).filename().string(),
                                 std::regex("~co[0-9A-F]+\\.tmp")))
        << name;
    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    scratch.Write("second\r\n");
    EXPECT_EQ(scratch.Name(), name);
    EXPECT_EQ(ReadText(name), "second\r\n");
}

TEST(ScratchFile, NeverWritesThroughALinkPutInItsPlace) {
    test::TempFolder folder;
    ScratchFile scratch(folder.Folder().string());
    scratch.Write("x");
    const fs::path victim = folder.Folder() / "victim";
    std::ofstream(victim) << "keep";
    fs::remove(scratch.Name());
    fs::create_symlink(victim, scratch.Name());
    EXPECT_ANY_THROW(scratch.Write("overwrite"));
    EXPECT_EQ(ReadText(victim.string()), "keep");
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
