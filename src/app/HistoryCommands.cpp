// MainWindow's undo and redo: edits come in as changes, the history steps back and forward over
// them.
#include "app/MainWindow.h"

#include "app/PaintBox.h"
#include "files/DataGridSteps.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>

namespace torvale {

void MainWindow::TakeChange(std::optional<Change> change) {
    if (change) {
        state_.history.Push(std::move(*change));
        DevicesMayHaveChanged();
    }
    ShowHistoryState();
    RepaintLadder();
}

void MainWindow::Undo() {
    const Change* change = state_.history.Undo(state_.LadderRows, state_.editor);
    if (!change) return;
    if (!change->cells.empty()) {
        ApplyGridEdits(state_.dataGrid, *change, true);
        ShowDataGrid();
    }
    DevicesMayHaveChanged();
    ShowHistoryState();
    RepaintLadder();
    ShowCursorCell();
}

void MainWindow::Redo() {
    const Change* change = state_.history.Redo(state_.LadderRows, state_.editor);
    if (!change) return;
    if (!change->cells.empty()) {
        ApplyGridEdits(state_.dataGrid, *change, false);
        ShowDataGrid();
    }
    DevicesMayHaveChanged();
    ShowHistoryState();
    RepaintLadder();
    ShowCursorCell();
}

void MainWindow::ShowHistoryState() {
    const History& history = state_.history;
    QAction* undo = Action("Undo1");
    QAction* redo = Action("Redo1");
    undo->setEnabled(history.CanUndo());
    undo->setText(history.CanUndo() ? "&Undo " + QString::fromLatin1(history.NextUndo().name)
                                    : QString("&Undo"));
    documentPanel->setText(QString::fromLocal8Bit(ProgramTitle()) +
                           (DocumentModified() ? " *" : ""));
    redo->setEnabled(history.CanRedo());
    redo->setText(history.CanRedo() ? "&Redo " + QString::fromLatin1(history.NextRedo().name)
                                    : QString("&Redo"));
}

void MainWindow::ShowCursorCell() {
    const int x = GridLeft + state_.editor.CursorCol * ColumnPitch + ColumnPitch / 2;
    const int y = state_.editor.CursorRow * RowPitch + RowPitch / 2;
    const int zoom = state_.zoom;
    ladderScroll->ensureVisible(x * zoom, y * zoom, ColumnPitch * zoom, RowPitch * zoom);
}

} // namespace torvale
