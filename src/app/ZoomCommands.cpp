// MainWindow's View > Zoom: the ladder's exact picture enlarged by whole numbers, remembered.
#include "app/MainWindow.h"

#include "app/PaintBox.h"
#include "app/Settings.h"
#include "view/Zoom.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace torvale {

void MainWindow::LoadZoom() {
    const int stored = settings_.Value(setting::LadderZoom);
    const QScreen* screen = QGuiApplication::primaryScreen();
    state_.zoom =
        stored == 0 ? FirstZoom(screen ? screen->devicePixelRatio() : 1.0) : ClampZoom(stored);
}

void MainWindow::SetZoom(int zoom) {
    zoom = ClampZoom(zoom);
    QScrollBar* bar = ladderScroll->verticalScrollBar();
    // The surface row at the top of the box stays there.
    const int topPixel = bar->value() / state_.zoom;
    state_.zoom = zoom;
    ladderSurface->SetZoom(zoom);
    bar->setSingleStep(RowPitch * zoom);
    UpdateSurfaceSize();
    bar->setValue(topPixel * zoom);
    if (QAction* choice = Action("Zoom" + std::to_string(zoom * 100))) choice->setChecked(true);
    settings_.SetValue(setting::LadderZoom, zoom);
}

} // namespace torvale
