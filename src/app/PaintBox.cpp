// The ladder drawing surface (PaintBox1), painted through an off-screen image.
#include "app/PaintBox.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace torvale {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox1");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent* event) {
    auto [top, bottom] = BandFor ? BandFor(event->rect()) : std::pair{0, height()};
    top = std::clamp(top, 0, height());
    bottom = std::clamp(bottom, top, height());
    const QSize band(width(), bottom - top);
    if (image_.size() != band)
        image_ = QImage(band, QImage::Format_RGB32);
    top_ = top;
    image_.fill(FaceColour);
    Canvas canvas(image_, top, height());
    if (OnPaint)
        OnPaint(canvas);
    QPainter(this).drawImage(0, top, image_);
}

void PaintBox::Press(QMouseEvent* event, bool doubleClick) {
    leftPressed_ = event->button() == Qt::LeftButton;
    emit MouseDown(event->position().toPoint(), event->button(), event->modifiers(), doubleClick);
}

void PaintBox::mousePressEvent(QMouseEvent* event) { Press(event, false); }

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release on the surface.
    if (event->button() == Qt::LeftButton && leftPressed_ && rect().contains(event->position().toPoint()))
        emit Click();
    leftPressed_ = false;
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (leftPressed_ && (event->buttons() & Qt::LeftButton))
        emit MouseDrag(event->position().toPoint());
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is a press as well, after the double-click.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    Press(event, true);
}

void PaintBox::contextMenuEvent(QContextMenuEvent* event) { emit PopupRequested(event->globalPos()); }

} // namespace torvale
