// The main window's program file commands: save, open, drop, and refused files.
#include "MainWindowFixture.h"
#include "RunFolder.h"

#include "editor/CellTools.h"
#include "io/FileIO.h"

#include <QAction>
#include <QMimeData>

#include <filesystem>
#include <fstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class MainWindowFileTest : public test::MainWindowFixture {};

} // namespace

TEST_F(MainWindowFileTest, SavedProgramOpensAgainUnchanged) {
    InsertRow(state().LadderRows, state().editor);
    SetCell(state().LadderRows, 0, 0, "4@0&0@X000&0&0&0@0");
    const RowList drawn = state().LadderRows;
    prompts.fileNames = {Path("p.txt")};
    mainWindow->Action("SaveFile1")->trigger();
    EXPECT_TRUE(prompts.shown.empty());

    state().LadderRows = StartRows();
    state().editor.EndLine = 1;
    prompts.fileNames = {Path("p.txt")};
    mainWindow->Action("ToolButton5")->trigger();
    EXPECT_EQ(state().LadderRows, drawn);
    EXPECT_EQ(state().editor.EndLine, 2);
    EXPECT_EQ(Surface()->height(), 3 * 41);
    EXPECT_FALSE(state().scratchFile.ScratchFileUnset());
    // In the run's own temporary folder, which goes when the run ends.
    EXPECT_EQ(fs::path(state().scratchFile.Name()).parent_path(), test::RunFolder());
    // The window that closes normally takes its copy of the program text with it.
    const std::string scratch = state().scratchFile.Name();
    ASSERT_TRUE(fs::exists(scratch));
    mainWindow->close();
    TearDown();
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(MainWindowFileTest, OverwriteQuestionGuardsAnExistingFile) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    const Bytes before = ReadWholeFile(Path("p.txt"));

    prompts.fileNames = {Path("p.txt")};
    prompts.answers = {false};
    mainWindow->Action("ToolButton2")->trigger();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?",
                                                       "Save Comfirm: File not save"}));
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), before);

    prompts.shown.clear();
    prompts.fileNames = {Path("p.txt")};
    prompts.answers = {true};
    mainWindow->Action("SaveAs1")->trigger();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?"}));
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), EncodeProgramFile(StartRows()));

    prompts.fileNames = {std::nullopt}; // cancelled
    mainWindow->Action("ToolButton2")->trigger();
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(MainWindowFileTest, BadFileLeavesTheDocumentAndSaysWhichFile) {
    std::ofstream(Path("bad.txt"), std::ios::binary) << "\x05\x00\x00\x00garbage";
    InsertRow(state().LadderRows, state().editor);
    const RowList before = state().LadderRows;
    prompts.fileNames = {Path("bad.txt")};
    mainWindow->Action("OpenFile1")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(
        prompts.shown[0].find("Error: '" + Path("bad.txt") + "' is not a Torvale program file"),
        std::string::npos)
        << prompts.shown[0];
    EXPECT_EQ(state().LadderRows, before);
    EXPECT_EQ(state().editor.EndLine, 2);

    prompts.shown.clear();
    mainWindow->LoadProgramFile(Path("missing.txt"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindowFileTest, DroppingFilesLoadsOnlyTheFirst) {
    WriteProgramFile(Path("first.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    WriteProgramFile(Path("second.txt"), {EmptyRow()});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("first.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("second.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("missing.txt")))});
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(mainWindow.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(mainWindow.get(), &drop);
    EXPECT_EQ(state().editor.EndLine, 3);
    EXPECT_EQ(Surface()->height(), 4 * 41);
}

TEST_F(MainWindowFileTest, EmptyFileLoadsAsADocumentWithoutRows) {
    std::ofstream(Path("empty.txt"), std::ios::binary).flush();
    state().editor.CursorRow = 1;
    mainWindow->LoadProgramFile(Path("empty.txt"));
    EXPECT_TRUE(state().LadderRows.empty());
    EXPECT_EQ(state().editor.EndLine, 0);
    EXPECT_EQ(state().editor.CursorRow, 0);
    EXPECT_EQ(Surface()->height(), 41);
}
