// MainWindow's editing commands: grid keys, presses on the ladder, element and line tools.
#include "app/MainWindow.h"

#include "app/EntryWindow.h"
#include "app/PaintBox.h"
#include "editor/EditSteps.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace torvale {

void MainWindow::PreviewGridKey(GridKey key) {
    switch (ApplyGridKey(state_.editor, key)) {
    case GridCommand::None:
        break;
    case GridCommand::CursorMoved:
        state_.selection.active = false;
        RepaintLadder();
        break;
    case GridCommand::PlaceHLine:
        Action("ToolButton8")->trigger();
        break;
    case GridCommand::DeleteElement:
        Action("ToolButton16")->trigger();
        break;
    case GridCommand::PlaceVLink:
        Action("ToolButton7")->trigger();
        break;
    }
}

void MainWindow::PressOnLadder(QPoint position, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers, bool doubleClick) {
    ClearSelection(); // a drag from here selects anew
    HitTest(state_.editor, position.x(), position.y());
    RepaintLadder();
    WriteStatusPanels();

    const Qt::MouseButtons held = QApplication::mouseButtons() | button;
    PressState press;
    press.shift = modifiers & Qt::ShiftModifier;
    press.alt = modifiers & Qt::AltModifier;
    press.ctrl = modifiers & Qt::ControlModifier;
    press.left = held & Qt::LeftButton;
    press.right = held & Qt::RightButton;
    press.middle = held & Qt::MiddleButton;
    press.doubleClick = doubleClick;
    const EditorState before = state_.editor;
    PickStep step = ApplyPickStep(state_.LadderRows, state_.editor, press);
    ladderSurface->setCursor(step.picking ? Qt::DragMoveCursor : Qt::ArrowCursor);
    if (step.change) TakeChange(std::move(step.change));
    if (button == Qt::RightButton)
        state_.pickAtPopup = {before.PickActive, before.PickCol, before.PickRow};
}

void MainWindow::DropPickHere(bool move) {
    if (!state_.pickAtPopup.active) return;
    state_.editor.PickActive = true;
    state_.editor.PickCol = state_.pickAtPopup.col;
    state_.editor.PickRow = state_.pickAtPopup.row;
    state_.pickAtPopup.active = false;
    PressState press;
    press.left = true;
    (move ? press.alt : press.ctrl) = true;
    PickStep step = ApplyPickStep(state_.LadderRows, state_.editor, press);
    ladderSurface->setCursor(step.picking ? Qt::DragMoveCursor : Qt::ArrowCursor);
    TakeChange(std::move(step.change));
}

void MainWindow::FocusLadderKeys() {
    keySink->setFocus();
    state_.editor.GridKeyFocus = true;
}

void MainWindow::ReEditCell() {
    if (entryWindow_) entryWindow_->ReEditCursorCell();
}

void MainWindow::FocusProjectTree() {
    projectTree->setFocus();
    state_.editor.GridKeyFocus = false;
}

void MainWindow::ChooseElement(int kind, bool placeAtOnce) {
    state_.editor.PendingKind = kind;
    if (!entryWindow_) return;
    if (placeAtOnce)
        entryWindow_->Place();
    else
        entryWindow_->ShowEntry();
}

void MainWindow::DeleteElement() {
    TakeChange(DeleteElementStep(state_.LadderRows, state_.editor));
}

void MainWindow::InsertLine() {
    TakeChange(InsertRowStep(state_.LadderRows, state_.editor));
}

void MainWindow::DeleteLine() {
    TakeChange(DeleteRowStep(state_.LadderRows, state_.editor));
}

void MainWindow::AutoLine() {
    TakeChange(AutoLineStep(state_.LadderRows, state_.editor));
}

void MainWindow::WriteStatusPanels() {
    statusPanels[0]->setText(QString::number(state_.editor.CursorCol));
    statusPanels[1]->setText(QString::number(state_.editor.CursorRow));
    statusPanels[2]->setText("End_line_number " + QString::number(state_.editor.EndLine));
}

} // namespace torvale
