// What MainWindow shows: the ladder surface's paint and scrolling, and the panels
// and windows the check buttons and the View and Help menus show or hide.
#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/InstructionListWindow.h"
#include "app/PaintBox.h"
#include "app/Simulation.h"
#include "view/Canvas.h"
#include "view/PaintLadder.h"
#include "view/SelectionFrame.h"
#include "view/VisibleRows.h"

#include <QAction>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace torvale {

void MainWindow::UpdateSurfaceSize() {
    ladderSurface->setFixedSize(SurfaceWidth * state_.zoom,
                                SurfaceHeight(state_.editor) * state_.zoom);
}

void MainWindow::RepaintLadder() {
    UpdateSurfaceSize();
    ladderSurface->update();
}

void MainWindow::ScrollRows(int rows) {
    QScrollBar* bar = ladderScroll->verticalScrollBar();
    bar->setValue(bar->value() + rows * RowPitch * state_.zoom);
}

const MonitorImage* MainWindow::ShownImage() const {
    if (simulation_) return &simulation_->Image();
    // A controller that stopped answering shows nothing: its last states are not live.
    return state_.ConnectedFlag && !state_.monitor.noReply ? &state_.monitor.image : nullptr;
}

std::pair<int, int> MainWindow::PaintBand(const QRect& exposed) const {
    // In surface pixels, as the paint draws them.
    const int H = SurfaceHeight(state_.editor);
    const int S = ladderScroll->viewport()->height() / state_.zoom;
    const int P = ladderScroll->verticalScrollBar()->value() / state_.zoom;
    if (const MonitorImage* image = ShownImage()) {
        // The live display reads across row borders: the band holds what the paint draws.
        LadderScene scene{state_.LadderRows,
                          const_cast<EditorState&>(state_.editor),
                          state_.build.RungTable,
                          state_.build.RungSteps,
                          S,
                          P,
                          image};
        return BandToPaint(scene, H, exposed.top(), exposed.bottom() + 1);
    }
    const auto [first, last] =
        VisibleRows(H, S, P, static_cast<int>(state_.LadderRows.size()), state_.build.RungTable);
    // At least what is in sight; a rung reaching beyond it is painted whole.
    const int top = std::min({exposed.top(), P, first * RowPitch});
    const int bottom = std::max({exposed.bottom() + 1, P + S, (last + 1) * RowPitch});
    return {std::max(top, 0), std::min(bottom, H)};
}

void MainWindow::PaintLadderSurface(Canvas& canvas) {
    LadderScene scene{state_.LadderRows,
                      state_.editor,
                      state_.build.RungTable,
                      state_.build.RungSteps,
                      ladderScroll->viewport()->height() / state_.zoom,
                      ladderScroll->verticalScrollBar()->value() / state_.zoom};
    scene.monitor = ShownImage();
    if (const DebugState* debug = OurController(); debug && scene.monitor) {
        scene.values = &debug->values;
        scene.forces = &debug->forces;
    }
    PaintLadder(canvas, scene);
    if (state_.selection.active) DrawSelectionFrame(canvas, SelectedCells());
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, &MainWindow::RunAfterFirstPaint);
    }
}

void MainWindow::SetMessagePanelVisible(bool visible) {
    const bool opening = visible && messagePanel->isHidden();
    messagePanel->setVisible(visible);
    if (!opening) return;
    const QList<int> sizes = messageSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total > messageHeight_) messageSplitter->setSizes({total - messageHeight_, messageHeight_});
}

void MainWindow::ToggleCheckTarget(bool& showNext, const std::vector<QWidget*>& targets) {
    for (QWidget* target : targets)
        target->setVisible(showNext);
    showNext = !showNext;
}

void MainWindow::ToggleSettings() {
    ToggleCheckTarget(state_.showNextSetting, {portSettings});
}

void MainWindow::ToggleDataGrid() {
    ToggleCheckTarget(state_.showNextIOconfig, {dataGridTable});
}

void MainWindow::ToggleInstructionList() {
    if (listWindow_) ToggleCheckTarget(state_.showNextProgram, {listWindow_});
}

void MainWindow::ToggleMessages() {
    SetMessagePanelVisible(state_.showNextMessages);
    state_.showNextMessages = !state_.showNextMessages;
}

void MainWindow::ToggleProjectView() {
    projectPanel->setVisible(Action("STLView1")->isChecked());
}

void MainWindow::ToggleCompileView() {
    SetMessagePanelVisible(!Action("CompileView1")->isChecked());
}

void MainWindow::ShowAbout() {
    if (aboutWindow_) {
        aboutWindow_->show();
        aboutWindow_->raise();
    }
}

} // namespace torvale
