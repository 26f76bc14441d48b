// MainWindow's clipboard: the selected rectangle, and Cut, Copy and Paste of its cells.
#include "app/MainWindow.h"

#include "app/PaintBox.h"
#include "document/CellBlock.h"
#include "editor/ClipboardSteps.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace torvale {
namespace {

// Row text of cells, for another Torvale window; the plain text goes beside it.
constexpr const char* CellsMimeType = "application/x-torvale-cells";

} // namespace

CellRect MainWindow::SelectedCells() const {
    const EditorState& editor = state_.editor;
    if (!state_.selection.active) return {editor.CursorCol, editor.CursorRow, 1, 1};
    return SpanOf(state_.selection.anchorCol, state_.selection.anchorRow, editor.CursorCol,
                  editor.CursorRow);
}

void MainWindow::ClearSelection() {
    if (!state_.selection.active) return;
    state_.selection.active = false;
    RepaintLadder();
}

void MainWindow::ExtendSelection(int columns, int rows) {
    EditorState& editor = state_.editor;
    if (!state_.selection.active) state_.selection = {true, editor.CursorCol, editor.CursorRow};
    editor.CursorCol = std::clamp(editor.CursorCol + columns, 0, ColumnCount - 1);
    editor.CursorRow = std::clamp(editor.CursorRow + rows, 0, editor.EndLine);
    RepaintLadder();
    ShowCursorCell();
}

void MainWindow::DragOnLadder(QPoint position) {
    const EditorState before = state_.editor;
    HitTest(state_.editor, position.x(), position.y());
    if (state_.editor.CursorCol == before.CursorCol && state_.editor.CursorRow == before.CursorRow)
        return;
    if (!state_.selection.active) state_.selection = {true, before.CursorCol, before.CursorRow};
    RepaintLadder();
}

void MainWindow::CopyCells() {
    const CellBlock block = CopyBlock(state_.LadderRows, state_.editor, SelectedCells());
    if (block.empty()) return; // the END row holds no cells
    auto* data = new QMimeData;
    data->setData(CellsMimeType, QByteArray::fromStdString(BlockRowText(block)));
    data->setText(QString::fromLatin1(BlockPlainText(block)));
    QApplication::clipboard()->setMimeData(data);
}

void MainWindow::CutCells() {
    CopyCells();
    auto change = CutRectStep(state_.LadderRows, state_.editor, SelectedCells());
    state_.selection.active = false;
    TakeChange(std::move(change));
}

void MainWindow::PasteCells() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return;
    // Cells copied here or in another Torvale window, or their row text typed or mailed back.
    const std::optional<CellBlock> block =
        data->hasFormat(CellsMimeType) ? ParseBlockRowText(data->data(CellsMimeType).toStdString())
                                       : ParseBlockRowText(data->text().toLatin1().toStdString());
    if (!block) {
        prompts_.Inform(this, "The clipboard holds no ladder cells.", "Paste");
        return;
    }
    state_.selection.active = false;
    if (auto fault = PasteFault(*block, state_.editor)) {
        prompts_.Inform(this, *fault, "Paste");
        return;
    }
    if (const int occupied = OccupiedCellsUnder(state_.LadderRows, state_.editor, *block);
        occupied > 0 &&
        !prompts_.AskYesNo(this,
                           "The paste covers " + std::to_string(occupied) +
                               (occupied == 1 ? " cell that is" : " cells that are") +
                               " not empty. Replace " + (occupied == 1 ? "it?" : "them?"),
                           "Paste"))
        return;
    TakeChange(PasteBlockStep(state_.LadderRows, state_.editor, *block));
}

} // namespace torvale
