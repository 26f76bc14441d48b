// Torvale's application icon. The shapes live on a 256-unit square, the same one
// data/icons/torvale.svg uses, and are scaled to the edge asked for.
#include "view/AppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace torvale {
namespace {

const QColor Plate(0x1f, 0x3b, 0x5a);
const QColor PlateEdge(0x10, 0x23, 0x38);
const QColor Rail(0xe8, 0xee, 0xf5);
const QColor LitContact(0x5f, 0xd3, 0x5f);
const QColor Coil(0xff, 0xb3, 0x3b);

// One rung at height y: a wire from the left rail, a normally open contact, a wire,
// a coil and a wire to the right rail.
void DrawRung(QPainter& painter, qreal y, qreal stroke, qreal contactHeight) {
    const qreal half = stroke / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Rail);
    painter.drawRect(QRectF(60, y - half, 16, stroke));
    painter.drawRect(QRectF(112, y - half, 28, stroke));
    painter.drawRect(QRectF(180, y - half, 16, stroke));

    painter.setBrush(LitContact);
    painter.drawRect(QRectF(76, y - contactHeight / 2, stroke, contactHeight));
    painter.drawRect(QRectF(112 - stroke, y - contactHeight / 2, stroke, contactHeight));

    QPen coilPen(Coil, stroke, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(coilPen);
    painter.setBrush(Qt::NoBrush);
    const qreal radius = contactHeight / 2 - half;
    const QRectF circle(160 - radius, y - radius, 2 * radius, 2 * radius);
    painter.drawArc(circle, 120 * 16, 120 * 16);
    painter.drawArc(circle, -60 * 16, 120 * 16);
}

} // namespace

QImage DrawAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);

    const bool small = size < 48;
    painter.setPen(QPen(PlateEdge, 8));
    painter.setBrush(Plate);
    painter.drawRoundedRect(QRectF(12, 12, 232, 232), 36, 36);

    const qreal stroke = small ? 20 : 12;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Rail);
    painter.drawRect(QRectF(60 - stroke, 48, stroke, 160));
    painter.drawRect(QRectF(196, 48, stroke, 160));
    if (small) {
        DrawRung(painter, 128, stroke, 72);
    } else {
        DrawRung(painter, 96, stroke, 56);
        DrawRung(painter, 164, stroke, 56);
    }
    return image;
}

} // namespace torvale
