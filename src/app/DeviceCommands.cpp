// MainWindow's Devices window: the cross-reference beside the ladder, and a place chosen in it.
#include "app/MainWindow.h"

#include "app/DevicesModel.h"
#include "app/DevicesWindow.h"

namespace torvale {

void MainWindow::ShowDevices() {
    if (!devicesWindow_) {
        devicesWindow_ = new DevicesWindow(this, state_.LadderRows, state_.editor, state_.comments);
        connect(devicesWindow_, &DevicesWindow::PlaceChosen, this, &MainWindow::GoToPlace);
        connect(devicesWindow_->Model(), &DevicesModel::CommentEdited, this,
                &MainWindow::SetDeviceComment);
    }
    devicesWindow_->show();
    devicesWindow_->raise();
}

void MainWindow::GoToPlace(int row, int column) {
    if (row < 0 || row >= state_.editor.EndLine || column < 0 || column >= ColumnCount) return;
    state_.selection.active = false;
    state_.editor.CursorCol = column;
    state_.editor.CursorRow = row;
    RepaintLadder();
    ShowCursorCell();
    activateWindow();
    FocusLadderKeys();
}

void MainWindow::DevicesMayHaveChanged() {
    if (devicesWindow_) devicesWindow_->DocumentChanged();
}

} // namespace torvale
