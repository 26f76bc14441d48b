// The main window's place between sessions: the last size, place and splitters
// come back; a first start grows the window to the whole ladder width.
#include "app/MainWindow.h"

#include "app/Settings.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>

namespace torvale {

void MainWindow::RestoreWindowPlace() {
    messageHeight_ = std::max(20, settings_.Value(setting::MessageHeight));
    sideSplitter->restoreState(settings_.Value(setting::SideSplitter));
    ladderSplitter->restoreState(settings_.Value(setting::LadderSplitter));
    firstStart_ = !restoreGeometry(settings_.Value(setting::MainGeometry));
}

void MainWindow::SaveWindowPlace() {
    settings_.SetValue(setting::MainGeometry, saveGeometry());
    settings_.SetValue(setting::SideSplitter, sideSplitter->saveState());
    settings_.SetValue(setting::LadderSplitter, ladderSplitter->saveState());
    if (messagePanel->isVisible())
        settings_.SetValue(setting::MessageHeight, messagePanel->height());
    settings_.Sync();
}

// Runs before the window is mapped, with its children laid out at the start size:
// the window grows by what the ladder lacks of the surface width (beside a
// vertical scroll bar, as a longer program needs) and the data grid of its
// heading and rows, within the screen's free area.
void MainWindow::GrowToShowLadder() {
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, width(), height());
    const int verticalBar = ladderScroll->verticalScrollBar()->sizeHint().width();
    const int ladderShort = SurfaceWidth * state_.zoom + verticalBar +
                            2 * ladderScroll->frameWidth() - ladderScroll->width();
    const int grownWidth =
        std::clamp(width() + ladderShort, width(), std::max(width(), room.width()));

    // The grid needs a horizontal scroll bar too when its columns are wider than it grows.
    int gridWidth = dataGridTable->verticalHeader()->width() + 2 * dataGridTable->frameWidth();
    for (int c = 0; c < dataGridTable->columnCount(); ++c)
        gridWidth += dataGridTable->columnWidth(c);
    int gridHeight = dataGridTable->horizontalHeader()->height() + 2 * dataGridTable->frameWidth();
    for (int r = 0; r < dataGridTable->rowCount(); ++r)
        gridHeight += dataGridTable->rowHeight(r);
    if (gridWidth > dataGridTable->width() + grownWidth - width())
        gridHeight += dataGridTable->horizontalScrollBar()->sizeHint().height();
    const int gridShort =
        dataGridTable->isVisibleTo(this) ? gridHeight - dataGridTable->height() : 0;
    const int grownHeight =
        std::clamp(height() + gridShort, height(), std::max(height(), room.height()));

    // What the height grows by goes to the data grid; the ladder keeps its rows.
    const QList<int> ladderSizes = ladderSplitter->sizes();
    const int grownBy = grownHeight - height();
    resize(grownWidth, grownHeight);
    if (ladderSizes.size() == 2)
        ladderSplitter->setSizes({ladderSizes[0], ladderSizes[1] + grownBy});
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstStart_ && !event->spontaneous()) {
        firstStart_ = false;
        GrowToShowLadder();
    }
}

} // namespace torvale
