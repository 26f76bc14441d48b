// The clipboard on the main window: selecting with Shift+arrows and the mouse, cut, copy and paste.
#include "MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>

using namespace torvale;

namespace {

class ClipboardCommandsTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ReplaceRows(state().LadderRows, state().editor, {FirstRow(), EmptyRow(), EmptyRow()});
        mainWindow->RepaintLadder();
    }
    void Chord(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    std::string Row(int row) { return state().LadderRows[row]; }
    // "X0 X1 - - - - - - - - - (Y0)"
    static std::string FirstRow() {
        RowList rows = {EmptyRow()};
        SetCell(rows, 0, 0, X(0));
        SetCell(rows, 1, 0, X(1));
        for (int c = 2; c < 11; ++c)
            SetCell(rows, c, 0, MakeCell(KindHLine, {}));
        SetCell(rows, 11, 0, MakeCell(KindOutCoil, {"Y0"}));
        return rows[0];
    }
    static std::string X(int n) { return MakeCell(KindContactNO, {n == 0 ? "X0" : "X1"}); }
    static std::string With(std::string row, std::vector<std::pair<int, std::string>> cells) {
        RowList rows = {std::move(row)};
        for (const auto& [c, text] : cells)
            SetCell(rows, c, 0, text);
        return rows[0];
    }
};

} // namespace

TEST_F(ClipboardCommandsTest, ShiftArrowsSelectAndCopyPasteRoundTrips) {
    ClickCell(0, 0);
    Chord(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(state().editor.CursorCol, 1);
    const CellRect rect = mainWindow->SelectedCells();
    EXPECT_EQ(rect.cols, 2);
    EXPECT_EQ(rect.rows, 1);
    Chord(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "-[X0]- -[X1]-\n");
    EXPECT_TRUE(data->hasFormat("application/x-torvale-cells"));

    ClickCell(4, 1); // a plain click ends the selection
    EXPECT_FALSE(state().selection.active);
    Chord(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(1), With(EmptyRow(), {{4, X(0)}, {5, X(1)}}));
    EXPECT_EQ(mainWindow->Action("Undo1")->text(), "&Undo Paste (4, 1) to (5, 1)");
    mainWindow->Undo();
    EXPECT_EQ(Row(1), EmptyRow());
}

TEST_F(ClipboardCommandsTest, PasteAsksBeforeCoveringCellsAndRefusesWhatDoesNotFit) {
    ClickCell(0, 0);
    Chord(Qt::Key_Right, Qt::ShiftModifier);
    Chord(Qt::Key_Right, Qt::ShiftModifier);
    mainWindow->CopyCells();
    const RowList before = state().LadderRows;
    ClickCell(10, 2);
    mainWindow->PasteCells();
    EXPECT_EQ(state().LadderRows, before);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0],
              "Paste: The block is 3 columns wide: from column 10 it does not fit the 12 columns.");

    ClickCell(1, 0);
    prompts.answers = {false};
    mainWindow->PasteCells();
    EXPECT_EQ(state().LadderRows, before);
    EXPECT_EQ(prompts.shown.back(),
              "Paste: The paste covers 3 cells that are not empty. Replace them?");
    prompts.answers = {true};
    mainWindow->PasteCells();
    EXPECT_EQ(Row(0), With(FirstRow(), {{1, X(0)}, {2, X(1)}}));
}

TEST_F(ClipboardCommandsTest, ADragSelectsAndCutEmptiesAsOneStep) {
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(25 + 10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(25 + 51 + 10, 41 + 10),
                     Surface()->mapToGlobal(QPointF(25 + 51 + 10, 41 + 10)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &move);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(25 + 51 + 10, 41 + 10));
    const CellRect rect = mainWindow->SelectedCells();
    EXPECT_EQ(rect.cols, 2);
    EXPECT_EQ(rect.rows, 2);
    mainWindow->Action("Cut1")->trigger();
    EXPECT_EQ(Row(0), With(FirstRow(), {{0, std::string(EmptyCell)}, {1, std::string(EmptyCell)}}));
    EXPECT_EQ(QApplication::clipboard()->text(), "-[X0]- -[X1]-\n.      .\n");
    mainWindow->Undo();
    EXPECT_EQ(Row(0), FirstRow());
    // The plain text pasted back is no block: a word, not a change.
    QApplication::clipboard()->setText("hello");
    mainWindow->PasteCells();
    EXPECT_EQ(prompts.shown.back(), "Paste: The clipboard holds no ladder cells.");
}
