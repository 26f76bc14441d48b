#include "io/FileIO.h"
#include "document/Error.h"
#include "document/Ladder.h"
#include "files/ScratchFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class FileIOTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return temp.Path(name); }
    test::TempFolder temp;
    const fs::path& folder = temp.Folder();
};

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST_F(FileIOTest, SavedProgramOpensUnchangedAndPassesThroughTheScratchFile) {
    RowList rows = {EmptyRow(), EmptyRow()};
    SetCell(rows, 3, 1, "5@0&0@M010&0&0&0@0");
    WriteProgramFile(Path("p.txt"), rows);
    ScratchFile scratch(folder.string());
    EXPECT_EQ(ReadProgramFile(Path("p.txt"), &scratch), rows);
    EXPECT_FALSE(scratch.ScratchFileUnset());
}

TEST_F(FileIOTest, AScratchFolderThatCannotTakeTheFileCostsNothing) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow()});
    WriteRaw(Path("not-a-folder"), "x");
    ScratchFile scratch(Path("not-a-folder"));
    EXPECT_EQ(ReadProgramFile(Path("p.txt"), &scratch), (RowList{EmptyRow(), EmptyRow()}));

    ScratchFile removed(folder.string());
    EXPECT_EQ(ReadProgramFile(Path("p.txt"), &removed)->size(), 2u);
    fs::remove(removed.Name());
    EXPECT_EQ(ReadProgramFile(Path("p.txt"), &removed)->size(), 2u);
    EXPECT_TRUE(fs::exists(removed.Name()));
}

TEST_F(FileIOTest, NoFileOrAFolderIsNothingToLoad) {
    EXPECT_EQ(ReadProgramFile(Path("missing.txt"), nullptr), std::nullopt);
    EXPECT_EQ(ReadProgramFile(folder.string(), nullptr), std::nullopt);
}

TEST_F(FileIOTest, ShorterSaveReplacesTheWholeFile) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    WriteProgramFile(Path("p.txt"), {});
    EXPECT_EQ(fs::file_size(Path("p.txt")), 0u);
    EXPECT_EQ(ReadProgramFile(Path("p.txt"), nullptr), RowList{});
}

TEST_F(FileIOTest, ErrorsNameTheFile) {
    WriteRaw(Path("short.txt"), "ab");
    try {
        ReadProgramFile(Path("short.txt"), nullptr);
        FAIL();
    } catch (const TorvaleError& error) {
        EXPECT_NE(std::string(error.what()).find(Path("short.txt")), std::string::npos);
    }
}

TEST_F(FileIOTest, FailedSaveNamesTheFileAndLeavesNoTrace) {
    const std::string target = Path("no-such-folder/p.txt");
    try {
        WriteProgramFile(target, StartRows());
        FAIL();
    } catch (const TorvaleError& error) {
        EXPECT_NE(std::string(error.what()).find(target), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(FileIOTest, HugeFilesAreRefusedBeforeTheyAreRead) {
    {
        std::ofstream sparse(Path("huge.txt"), std::ios::binary);
        sparse.seekp(MaxFileSize + 10);
        sparse.put('x');
    }
    try {
        ReadProgramFile(Path("huge.txt"), nullptr);
        FAIL();
    } catch (const TorvaleError& error) {
        EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
    }
}
