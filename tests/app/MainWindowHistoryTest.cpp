// Undo and redo on the main window: keys, the Edit menu's names, the cursor, the data grid.
#include "MainWindowFixture.h"

#include "files/DataFile.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <fstream>

using namespace torvale;

namespace {

class MainWindowHistoryTest : public test::MainWindowFixture {
  protected:
    void Chord(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    QString ItemText(const char* name) { return mainWindow->Action(name)->text(); }
};

} // namespace

TEST_F(MainWindowHistoryTest, DrawDeleteUndoRedoWithTheKeys) {
    EXPECT_FALSE(mainWindow->Action("Undo1")->isEnabled());
    ClickCell(2, 0);
    Key(Qt::Key_Space); // a wire
    const std::string wired = state().LadderRows[0];
    EXPECT_EQ(ItemText("Undo1"), "&Undo Enter element (2, 0)");
    Key(Qt::Key_Delete);
    EXPECT_EQ(ItemText("Undo1"), "&Undo Delete cell (2, 0)");
    EXPECT_EQ(state().LadderRows[0], EmptyRow());

    ClickCell(7, 0); // the cursor moves away; the undo brings it back
    Chord(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state().LadderRows[0], wired);
    EXPECT_EQ(state().editor.CursorCol, 2);
    EXPECT_EQ(ItemText("Redo1"), "&Redo Delete cell (2, 0)");
    Chord(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state().LadderRows[0], EmptyRow());
    EXPECT_FALSE(mainWindow->Action("Undo1")->isEnabled());
    Chord(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(state().LadderRows[0], wired);
    Chord(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(state().LadderRows[0], EmptyRow());
    EXPECT_FALSE(mainWindow->Action("Redo1")->isEnabled());
}

TEST_F(MainWindowHistoryTest, RowsComeBackAndTheCursorIsScrolledIntoSight) {
    for (int i = 0; i < 40; ++i)
        mainWindow->Action("Insert1")->trigger();
    ASSERT_EQ(state().editor.EndLine, 41);
    state().editor.CursorRow = 39;
    mainWindow->Action("Delete1")->trigger();
    EXPECT_EQ(state().editor.EndLine, 40);
    auto* scroll = Main<QScrollArea>("ScrollBox1");
    scroll->verticalScrollBar()->setValue(0);
    state().editor.CursorRow = 0;
    mainWindow->Undo();
    EXPECT_EQ(state().editor.EndLine, 41);
    EXPECT_EQ(state().editor.CursorRow, 39);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(MainWindowHistoryTest, DataGridEditsAndOpensUndo) {
    auto* grid = Main<QTableWidget>("StringGrid1");
    grid->item(0, 0)->setText("12");
    EXPECT_EQ(state().dataGrid.At(1, 1), "12");
    std::ofstream(Path("data.txt")) << "7?8?\r\n";
    prompts.fileNames = {Path("data.txt")};
    mainWindow->Action("BeginDebug1")->trigger();
    EXPECT_EQ(state().dataGrid.At(2, 1), "8");
    EXPECT_TRUE(ItemText("Undo1").startsWith("&Undo Open data file "));
    mainWindow->Undo();
    EXPECT_EQ(state().dataGrid.At(1, 1), "12");
    EXPECT_EQ(grid->item(0, 1)->text(), "0000");
    mainWindow->Undo();
    EXPECT_EQ(grid->item(0, 0)->text(), "0000");
    EXPECT_EQ(state().dataGrid.At(1, 1), "0000");
}

TEST_F(MainWindowHistoryTest, OpeningAProgramStartsAFreshHistory) {
    mainWindow->Action("Insert1")->trigger();
    const std::string name = Path("p.txt");
    prompts.fileNames = {name};
    mainWindow->Action("SaveFile1")->trigger();
    prompts.fileNames = {name};
    mainWindow->Action("OpenFile1")->trigger();
    EXPECT_FALSE(mainWindow->Action("Undo1")->isEnabled());
    EXPECT_FALSE(state().history.IsModified());
}
