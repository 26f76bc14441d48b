// PaintBox1: the ladder drawing surface, painted through an off-screen image.
#pragma once

#include "view/Canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace torvale {

// Each paint fills an image with the face colour behind the surface, lets
// OnPaint draw into it, then shows it; pixels drawn earlier in the same
// paint can be read back.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    std::function<void(QImage&)> OnPaint;

    // The image of the last paint, for tests and exports.
    const QImage& LastImage() const { return image_; }

signals:
    void MouseDown(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   bool doubleClick);
    void Click();
    void DblClick();
    void PopupRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Press(QMouseEvent* event, bool doubleClick);

    QImage image_;
    bool leftPressed_ = false;
};

} // namespace torvale
