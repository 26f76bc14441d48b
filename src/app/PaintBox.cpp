// The ladder drawing surface (PaintBox1), painted through an off-screen image.
#include "app/PaintBox.h"

#include <QHelpEvent>
#include <QToolTip>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/Zoom.h"

#include <algorithm>

namespace torvale {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox1");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::SetZoom(int zoom) {
    zoom_ = ClampZoom(zoom);
    update();
}

QPoint PaintBox::SurfacePoint(QPointF position) const {
    const QPoint screen = position.toPoint();
    return {SurfaceCoordinate(screen.x(), zoom_), SurfaceCoordinate(screen.y(), zoom_)};
}

void PaintBox::paintEvent(QPaintEvent* event) {
    const int surfaceHeight = height() / zoom_;
    const QRect shown = event->rect();
    const QRect exposed(SurfacePoint(shown.topLeft()), SurfacePoint(shown.bottomRight()));
    auto [top, bottom] = BandFor ? BandFor(exposed) : std::pair{0, surfaceHeight};
    top = std::clamp(top, 0, surfaceHeight);
    bottom = std::clamp(bottom, top, surfaceHeight);
    const QSize band(width() / zoom_, bottom - top);
    if (image_.size() != band) image_ = QImage(band, QImage::Format_RGB32);
    top_ = top;
    image_.fill(FaceColour);
    Canvas canvas(image_, top, surfaceHeight);
    if (OnPaint) OnPaint(canvas);
    QPainter painter(this);
    // Whole blocks of the picture's own pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, top * zoom_, band.width() * zoom_, band.height() * zoom_), image_);
}

void PaintBox::Press(QMouseEvent* event, bool doubleClick) {
    leftPressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = SurfacePoint(event->position());
    draggedOut_ = false;
    emit MouseDown(SurfacePoint(event->position()), event->button(), event->modifiers(),
                   doubleClick);
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    Press(event, false);
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release on the surface.
    if (event->button() == Qt::LeftButton && leftPressed_ &&
        rect().contains(event->position().toPoint()))
        emit Click();
    leftPressed_ = false;
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (!leftPressed_ || !(event->buttons() & Qt::LeftButton)) return;
    emit MouseDrag(SurfacePoint(event->position()));
    // Out of the part in sight (the scroll area clips the rest): perhaps a drag to another window.
    if (!draggedOut_ && !visibleRegion().contains(event->position().toPoint())) {
        draggedOut_ = true;
        emit DraggedOut(pressedAt_);
    }
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is a press as well, after the double-click.
    if (event->button() == Qt::LeftButton) emit DblClick();
    Press(event, true);
}

bool PaintBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TipAt ? TipAt(SurfacePoint(help->pos())) : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void PaintBox::contextMenuEvent(QContextMenuEvent* event) {
    emit PopupRequested(event->globalPos());
}

} // namespace torvale
