// Find and replace on the main window: Ctrl+F and F3 move the cursor, Ctrl+H replaces as one step.
#include "MainWindowFixture.h"

#include <QAction>

using namespace torvale;

namespace {

class FindCommandsTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        RowList rows = {EmptyRow(), EmptyRow()};
        SetCell(rows, 0, 0, MakeCell(KindContactNO, {"X10"}));
        SetCell(rows, 3, 0, MakeCell(KindContactNO, {"X1"}));
        SetCell(rows, 11, 1, MakeCell(KindWordBox, {"MOV", "X1", "D0"}));
        ReplaceRows(state().LadderRows, state().editor, rows);
        mainWindow->RepaintLadder();
    }
};

} // namespace

TEST_F(FindCommandsTest, FindNeverStopsAtAPrefixAndF3GoesOn) {
    prompts.texts = {"X1"};
    QTest::keyClick(mainWindow.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(state().editor.CursorCol, 3);
    EXPECT_EQ(state().editor.CursorRow, 0);
    QTest::keyClick(mainWindow.get(), Qt::Key_F3);
    EXPECT_EQ(state().editor.CursorCol, 11);
    EXPECT_EQ(state().editor.CursorRow, 1);
    prompts.texts = {"X7"};
    mainWindow->FindDevice();
    EXPECT_EQ(prompts.shown.back(), "Find: X7 is not used.");
}

TEST_F(FindCommandsTest, ReplaceAllIsOneUndoStep) {
    const RowList before = state().LadderRows;
    prompts.texts = {"X1", "X2"};
    prompts.answers = {true};
    QTest::keyClick(mainWindow.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(GetCell(state().LadderRows, 3, 0), MakeCell(KindContactNO, {"X2"}));
    EXPECT_EQ(GetCell(state().LadderRows, 11, 1), MakeCell(KindWordBox, {"MOV", "X2", "D0"}));
    EXPECT_EQ(GetCell(state().LadderRows, 0, 0), MakeCell(KindContactNO, {"X10"}));
    EXPECT_EQ(mainWindow->Action("Undo1")->text(), "&Undo Replace X1 with X2");
    mainWindow->Undo();
    EXPECT_EQ(state().LadderRows, before);

    prompts.texts = {"X0-X10", "X20-X30"};
    prompts.answers = {false}; // the next use only
    mainWindow->ReplaceDevice();
    EXPECT_EQ(GetCell(state().LadderRows, 3, 0), MakeCell(KindContactNO, {"X21"}));
    EXPECT_EQ(GetCell(state().LadderRows, 0, 0), MakeCell(KindContactNO, {"X10"}));
}
