// The ladder drawing surface (PaintBox1), painted through an off-screen image.
#pragma once

#include "view/Canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace torvale {

// Each paint fills an image with the face colour behind the surface, lets
// OnPaint draw into it, then shows it; pixels drawn earlier in the same
// paint can be read back. The image holds only the band of surface rows
// BandFor asks for, so a long ladder costs no more memory than a short one.
class PaintBox : public QWidget {
    Q_OBJECT
  public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Surface rows [first, second) to paint for an exposed rectangle; the whole surface if unset.
    std::function<std::pair<int, int>(const QRect& exposed)> BandFor;
    std::function<void(Canvas&)> OnPaint;
    // The tool tip at a surface point (the comments of the cell's devices); empty: none.
    std::function<QString(QPoint)> TipAt;

    // Every surface pixel shown as a zoom x zoom block (the widget is the
    // surface's size times zoom); BandFor, OnPaint and MouseDown speak surface pixels.
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }
    QPoint SurfacePoint(QPointF position) const;

    // The band of the last paint and the surface row it starts at, for tests.
    const QImage& LastImage() const { return image_; }
    int LastTop() const { return top_; }

  signals:
    void MouseDown(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   bool doubleClick);
    void Click();
    void DblClick();
    void PopupRequested(QPoint globalPosition);
    void MouseDrag(QPoint position); // moves while the left button is held
    // The left button held, the pointer left the part of the surface in sight; once a press.
    void DraggedOut(QPoint pressedAt);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void Press(QMouseEvent* event, bool doubleClick);

    QImage image_;
    int top_ = 0;
    int zoom_ = 1;
    bool leftPressed_ = false;
    bool draggedOut_ = false;
    QPoint pressedAt_; // in surface pixels
};

} // namespace torvale
