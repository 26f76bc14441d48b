// Canvas: the pixel-exact drawing device the ladder is painted with, over a QImage.
#include "view/Canvas.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace torvale {

Canvas::Canvas(QImage& image, int top, int surfaceHeight)
    : image_(image), top_(top),
      surfaceHeight_(surfaceHeight >= 0 ? surfaceHeight : image.height()) {
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    // Looked up once: a paint sets tens of thousands of single pixels.
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    width_ = image_.width();
    rows_ = image_.height();
}

QRgb* Canvas::PixelAddress(int x, int y) const {
    y -= top_;
    if (x < 0 || y < 0 || x >= width_ || y >= rows_) return nullptr;
    return reinterpret_cast<QRgb*>(bits_ + y * stride_) + x;
}

void Canvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void Canvas::LineTo(int x, int y) {
    const int bandTop = top_, bandBottom = top_ + image_.height();
    // Lines wholly above or below the band paint nothing; a long rail paints only its part in the
    // band.
    if (std::max(y, y_) < bandTop || std::min(y, y_) >= bandBottom) {
        MoveTo(x, y);
        return;
    }
    if (x == x_ && y != y_) {
        const int step = y > y_ ? 1 : -1;
        const int first = step > 0 ? std::max(y_, bandTop) : std::min(y_, bandBottom - 1);
        for (int py = first; py != y && py >= bandTop && py < bandBottom; py += step)
            SetPixel(x, py, pen_);
        MoveTo(x, y);
        return;
    }
    // Bresenham from the current point; the end point itself is left alone.
    int px = x_, py = y_;
    const int dx = std::abs(x - px), dy = -std::abs(y - py);
    const int sx = px < x ? 1 : -1, sy = py < y ? 1 : -1;
    int error = dx + dy;
    while (px != x || py != y) {
        SetPixel(px, py, pen_);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += sx;
        }
        if (twice <= dx) {
            error += dx;
            py += sy;
        }
    }
    x_ = x;
    y_ = y;
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void Canvas::SetPixel(int x, int y, QRgb colour) {
    if (QRgb* pixel = PixelAddress(x, y)) *pixel = colour | 0xFF000000;
}

QRgb Canvas::Pixel(int x, int y) const {
    const QRgb* pixel = PixelAddress(x, y);
    return pixel ? *pixel | 0xFF000000 : 0;
}

void Canvas::TextOut(int x, int y, const QString& text, QRgb colour, bool opaque, QRgb background,
                     const QRect& clip) {
    if (text.isEmpty()) return;
    QPainter painter(&image_);
    painter.translate(0, -top_);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(LadderFont());
    if (clip.isValid()) painter.setClipRect(clip);
    const QFontMetrics metrics(LadderFont());
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (opaque) painter.fillRect(box, QColor::fromRgb(background));
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Canvas::InvertRect(int left, int top, int right, int bottom) {
    top -= top_;
    bottom -= top_;
    for (int y = std::max(top, 0); y < std::min(bottom, image_.height()); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = std::max(left, 0); x < std::min(right, image_.width()); ++x)
            line[x] = (line[x] ^ 0x00FFFFFF) | 0xFF000000;
    }
}

const QFont& LadderFont() {
    static const QFont font = [] {
        QFont f("Liberation Sans");
        f.setPixelSize(11);
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        return f;
    }();
    return font;
}

} // namespace torvale
