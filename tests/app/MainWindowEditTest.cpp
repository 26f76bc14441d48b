// Editing on the main window: grid keys, presses on the ladder, line commands.
#include "MainWindowFixture.h"

#include "editor/CellTools.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

using namespace torvale;

namespace {

class MainWindowEditTest : public test::MainWindowFixture {};

} // namespace

TEST_F(MainWindowEditTest, KeysNeedAClickOnTheLadderFirst) {
    InsertRow(state().LadderRows, state().editor);
    mainWindow->RepaintLadder();
    Main<QLineEdit>("Edit2")->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(state().editor.CursorCol, 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(state().LadderRows[0], EmptyRow());

    ClickCell(0, 0);
    EXPECT_TRUE(state().editor.GridKeyFocus);
    EXPECT_EQ(Main<QLineEdit>("Edit2"), QApplication::focusWidget());
    EXPECT_EQ(Main<QLabel>("StatusPanel2")->text(), "End_line_number 2");
    Key(Qt::Key_Right);
    EXPECT_EQ(state().editor.CursorCol, 1); // one step per key, not one per control
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(state().editor.CursorRow, 1);
    Key(Qt::Key_Space);
    EXPECT_EQ(GetCell(state().LadderRows, 1, 1), "1@0&0@0&0&0&0@0");
    Key(Qt::Key_Backslash);
    EXPECT_EQ(GetCell(state().LadderRows, 1, 1), "1@3&0@0&0&0&0@0");
    Key(Qt::Key_Delete);
    EXPECT_EQ(GetCell(state().LadderRows, 1, 1), EmptyCell);
    // Keys do not rewrite the status bar; only presses do.
    EXPECT_EQ(Main<QLabel>("StatusPanel0")->text(), "0");

    QTest::mousePress(Main<QTreeWidget>("TreeView2")->viewport(), Qt::LeftButton);
    EXPECT_FALSE(state().editor.GridKeyFocus);
}

TEST_F(MainWindowEditTest, TypedTextNeverEditsTheLadder) {
    InsertRow(state().LadderRows, state().editor);
    mainWindow->RepaintLadder();
    ClickCell(1, 0);
    SetCell(state().LadderRows, 1, 0, "4@0&0@X0&0&0&0@0");
    const RowList before = state().LadderRows;

    auto* grid = Main<QTableWidget>("StringGrid1");
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QWidget* const textFields[] = {grid, Main<QComboBox>("ComboBox1")};
    for (QWidget* field : textFields) {
        field->setFocus();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Delete, Qt::Key_Backslash, Qt::Key_Right,
                            Qt::Key_Down, Qt::Key_Left})
            Key(key); // the grid's first key opens its cell editor, which takes the rest
    }
    EXPECT_EQ(state().LadderRows, before);
    EXPECT_EQ(state().editor.CursorCol, 1);
    EXPECT_EQ(state().editor.CursorRow, 0);

    // A click back into the ladder gives it the keys again.
    ClickCell(2, 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(GetCell(state().LadderRows, 2, 0), "1@0&0@0&0&0&0@0");
    Key(Qt::Key_Left);
    Key(Qt::Key_Delete);
    EXPECT_EQ(GetCell(state().LadderRows, 1, 0), EmptyCell);
}

TEST_F(MainWindowEditTest, RightClickMovesTheCursorBeforeInsertLine) {
    for (int i = 0; i < 2; ++i)
        InsertRow(state().LadderRows, state().editor);
    state().LadderRows[2] = "marked";
    mainWindow->RepaintLadder();
    QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(200, 41 * 2 + 5));
    QTest::mouseRelease(Surface(), Qt::RightButton, {}, QPoint(200, 41 * 2 + 5));
    Main<QMenu>("PopupMenu1")->hide();
    EXPECT_EQ(state().editor.CursorRow, 2);
    EXPECT_EQ(Main<QLabel>("StatusPanel1")->text(), "2");
    mainWindow->Action("Insert1")->trigger();
    EXPECT_EQ(state().LadderRows[3], "marked");
    EXPECT_EQ(Surface()->height(), 5 * 41);
    mainWindow->Action("Delete1")->trigger();
    EXPECT_EQ(state().LadderRows[2], "marked");
    EXPECT_EQ(Surface()->height(), 4 * 41);
}

TEST_F(MainWindowEditTest, ThePopupMovesOrCopiesAPickedCell) {
    InsertRow(state().LadderRows, state().editor);
    SetCell(state().LadderRows, 1, 0, "4@0&0@X0&0&0&0@0");
    mainWindow->RepaintLadder();
    auto* menu = Main<QMenu>("PopupMenu1");
    auto rightClick = [&](int column, int row) {
        const QPoint at(25 + 51 * column + 10, 41 * row + 10);
        QTest::mousePress(Surface(), Qt::RightButton, {}, at);
        QTest::mouseRelease(Surface(), Qt::RightButton, {}, at);
        menu->popup(Surface()->mapToGlobal(at));
    };

    rightClick(2, 0); // no pick: no drop offered
    EXPECT_FALSE(mainWindow->Action("MoveHere1")->isVisible());
    menu->hide();

    ClickCell(1, 0, Qt::ShiftModifier);
    rightClick(3, 1);
    EXPECT_TRUE(mainWindow->Action("CopyHere1")->isVisible());
    mainWindow->Action("CopyHere1")->trigger();
    menu->hide();
    EXPECT_EQ(GetCell(state().LadderRows, 3, 1), "4@0&0@X0&0&0&0@0");
    EXPECT_EQ(GetCell(state().LadderRows, 1, 0), "4@0&0@X0&0&0&0@0");
    EXPECT_EQ(Surface()->cursor().shape(), Qt::DragMoveCursor); // a copy keeps the pick

    rightClick(5, 0);
    ASSERT_TRUE(mainWindow->Action("MoveHere1")->isVisible());
    mainWindow->Action("MoveHere1")->trigger();
    menu->hide();
    EXPECT_EQ(GetCell(state().LadderRows, 5, 0), "4@0&0@X0&0&0&0@0");
    EXPECT_EQ(GetCell(state().LadderRows, 1, 0), EmptyCell);
    EXPECT_EQ(Surface()->cursor().shape(), Qt::ArrowCursor);

    rightClick(6, 0); // the move ended the pick
    EXPECT_FALSE(mainWindow->Action("MoveHere1")->isVisible());
    menu->hide();
}

TEST_F(MainWindowEditTest, ShiftPickAndAltDropMoveACell) {
    InsertRow(state().LadderRows, state().editor);
    SetCell(state().LadderRows, 1, 0, "4@0&0@X0&0&0&0@0");
    mainWindow->RepaintLadder();
    ClickCell(1, 0, Qt::ShiftModifier);
    EXPECT_EQ(Surface()->cursor().shape(), Qt::DragMoveCursor);
    ClickCell(3, 1, Qt::ControlModifier);
    ClickCell(4, 1, Qt::AltModifier);
    EXPECT_EQ(Surface()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(GetCell(state().LadderRows, 1, 0), EmptyCell);
    EXPECT_EQ(GetCell(state().LadderRows, 3, 1), "4@0&0@X0&0&0&0@0");
    EXPECT_EQ(GetCell(state().LadderRows, 4, 1), "4@0&0@X0&0&0&0@0");
}
