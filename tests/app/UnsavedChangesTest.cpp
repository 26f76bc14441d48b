// Unsaved work on the main window: the modified mark, and "Save changes to NAME?" before the
// document goes.
#include "MainWindowFixture.h"

#include "io/FileIO.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>

using namespace torvale;

namespace {

class UnsavedChangesTest : public test::MainWindowFixture {
  protected:
    void Edit() { mainWindow->Action("Insert1")->trigger(); }
    QString Panel() { return Main<QLabel>("StatusPanel3")->text(); }
    void Drop(const std::string& name) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(name))});
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(mainWindow.get(), &enter);
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(mainWindow.get(), &drop);
    }
};

} // namespace

TEST_F(UnsavedChangesTest, TheMarkFollowsEditsSavesAndUndo) {
    EXPECT_EQ(Panel(), "Untitled");
    Edit();
    EXPECT_EQ(Panel(), "Untitled *");
    prompts.fileNames = {Path("p.txt")};
    mainWindow->Action("SaveFile1")->trigger();
    EXPECT_EQ(Panel(), "p.txt");
    Edit();
    EXPECT_EQ(Panel(), "p.txt *");
    mainWindow->Undo(); // back to what the file holds
    EXPECT_EQ(Panel(), "p.txt");
    mainWindow->Action("Exit1")->trigger();
    EXPECT_TRUE(prompts.shown.empty()); // nothing to lose: no question
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(UnsavedChangesTest, ExitAndTheCloseBoxAskAndCancelKeepsTheWindow) {
    Edit();
    prompts.saveChoices = {SaveChoice::Cancel, SaveChoice::Discard};
    mainWindow->Action("Exit1")->trigger();
    EXPECT_TRUE(mainWindow->isVisible());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "TORVALE: Save changes to Untitled?");
    EXPECT_TRUE(mainWindow->close()); // the close box, answered Don't Save
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(UnsavedChangesTest, SaveThenOpenOrACancelledSaveStays) {
    WriteProgramFile(Path("other.txt"), {EmptyRow(), EmptyRow(), EmptyRow(), EmptyRow()});
    Edit();
    // Save is chosen but its dialog is cancelled: nothing is opened.
    prompts.saveChoices = {SaveChoice::Save};
    prompts.fileNames = {std::nullopt, Path("other.txt")};
    mainWindow->Action("OpenFile1")->trigger();
    EXPECT_EQ(state().editor.EndLine, 2);
    EXPECT_EQ(prompts.fileNames.size(), 1u); // the open dialog never came

    prompts.saveChoices = {SaveChoice::Save};
    prompts.fileNames = {Path("mine.txt"), Path("other.txt")};
    mainWindow->Action("OpenFile1")->trigger();
    EXPECT_EQ(ReadProgramFile(Path("mine.txt"), nullptr)->size(), 2u);
    EXPECT_EQ(state().editor.EndLine, 4);
    EXPECT_EQ(Panel(), "other.txt");
}

TEST_F(UnsavedChangesTest, ADroppedFileAsksFirst) {
    WriteProgramFile(Path("dropped.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    Edit();
    prompts.saveChoices = {SaveChoice::Cancel};
    Drop(Path("dropped.txt"));
    EXPECT_EQ(state().editor.EndLine, 2);
    prompts.saveChoices = {SaveChoice::Discard};
    Drop(Path("dropped.txt"));
    EXPECT_EQ(state().editor.EndLine, 3);
    EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(UnsavedChangesTest, NewAsksAndStartsUntitled) {
    prompts.fileNames = {Path("p.txt")};
    mainWindow->Action("SaveFile1")->trigger();
    Edit();
    prompts.saveChoices = {SaveChoice::Cancel, SaveChoice::Discard};
    mainWindow->Action("NewFile1")->trigger();
    EXPECT_EQ(state().editor.EndLine, 2);
    mainWindow->Action("NewFile1")->trigger();
    EXPECT_EQ(state().editor.EndLine, 1);
    EXPECT_EQ(Panel(), "Untitled");
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"TORVALE: Save changes to p.txt?",
                                                       "TORVALE: Save changes to p.txt?"}));
}
