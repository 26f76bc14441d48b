// File > the recent files: opened and saved programs, newest first, kept in the settings, one no
// longer there taken off with a message, and the unsaved-changes question before one opens.
#include "MainWindowFixture.h"

#include "io/FileIO.h"

#include <QAction>

#include <filesystem>

using namespace torvale;

namespace {

class RecentFilesTest : public test::MainWindowFixture {
  protected:
    std::string Program(const char* name) {
        const std::string path = Path(name);
        RowList rows = StartRows();
        WriteProgramFile(path, rows);
        return path;
    }
    QString Caption(int item) const {
        return mainWindow->Action("RecentFile" + std::to_string(item))->text();
    }
    bool Shown(int item) const {
        return mainWindow->Action("RecentFile" + std::to_string(item))->isVisible();
    }
};

} // namespace

TEST_F(RecentFilesTest, OpenedAndSavedFilesComeFirstOnceEach) {
    EXPECT_FALSE(Shown(1));
    const std::string a = Program("a.tvl.txt"), b = Program("b.tvl.txt");
    mainWindow->LoadProgramFile(a);
    mainWindow->LoadProgramFile(b);
    prompts.fileNames = {Path("c.tvl.txt")};
    mainWindow->SaveProgram();
    mainWindow->LoadProgramFile(a);
    EXPECT_EQ(mainWindow->RecentFiles(), (std::vector<std::string>{a, Path("c.tvl.txt"), b}));
    // A long name keeps its start and its file name.
    EXPECT_TRUE(Caption(1).startsWith("&1 /")) << Caption(1).toStdString();
    EXPECT_TRUE(Caption(1).endsWith("/a.tvl.txt")) << Caption(1).toStdString();
    EXPECT_LE(Caption(1).size(), 3 + 64);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(4));

    // Eight at most, and kept for the next start.
    for (char i = '0'; i <= '8'; ++i) {
        const char name[] = {'p', i, '.', 't', 'v', 'l', '\0'};
        mainWindow->LoadProgramFile(Program(name));
    }
    EXPECT_EQ(mainWindow->RecentFiles().size(), 8u);
    EXPECT_EQ(mainWindow->RecentFiles().front(), Path("p8.tvl"));
    Settings again{QString::fromStdString(temp.Path("torvale.ini"))};
    EXPECT_EQ(again.Value(setting::RecentFiles).front().toStdString(), Path("p8.tvl"));
}

TEST_F(RecentFilesTest, ChosenFileOpensAfterTheQuestionOrLeavesTheListWhenGone) {
    const std::string a = Program("a.tvl.txt"), b = Program("b.tvl.txt");
    mainWindow->LoadProgramFile(a);
    mainWindow->LoadProgramFile(b);
    // Unsaved work: Cancel keeps the document, Don't Save opens the file chosen.
    state().editor.GridKeyFocus = true;
    mainWindow->PreviewGridKey(GridKey::Space);
    ASSERT_TRUE(state().history.IsModified());
    prompts.saveChoices = {SaveChoice::Cancel};
    mainWindow->Action("RecentFile2")->trigger();
    EXPECT_EQ(state().programName, b);
    prompts.saveChoices = {SaveChoice::Discard};
    mainWindow->Action("RecentFile2")->trigger();
    EXPECT_EQ(state().programName, a);
    EXPECT_EQ(mainWindow->RecentFiles(), (std::vector<std::string>{a, b}));

    std::filesystem::remove(b);
    mainWindow->Action("RecentFile2")->trigger();
    EXPECT_EQ(state().programName, a);
    EXPECT_EQ(prompts.shown.back(),
              "Recent files: '" + b + "': no such file; it is taken off the recent files.");
    EXPECT_EQ(mainWindow->RecentFiles(), (std::vector<std::string>{a}));
    EXPECT_FALSE(Shown(2));
}
