// ImageList1: the 48 pictures of 16 x 16 pixels shared by the tool bars and the entry window.
#include "app/ToolPictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <map>

namespace torvale {
namespace {

const QColor Blue(0, 0, 255);
const QColor Red(220, 0, 0);
const QColor Green(0, 150, 0);

void Wire(QPainter& p, int y = 8) {
    p.drawLine(0, y, 15, y);
}

// Two contact bars with wire stubs: "-| |-".
void ContactBase(QPainter& p) {
    p.setPen(Blue);
    p.drawLine(0, 8, 5, 8);
    p.drawLine(10, 8, 15, 8);
    p.drawLine(5, 3, 5, 13);
    p.drawLine(10, 3, 10, 13);
}

void SmallText(QPainter& p, const QString& text, const QColor& colour, int pixelSize,
               const QRect& box = QRect(0, 0, 16, 16)) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void CompareBox(QPainter& p, const QString& relation) {
    p.setPen(Blue);
    p.drawRect(1, 2, 13, 11);
    SmallText(p, relation, Red, relation.size() > 1 ? 7 : 9, QRect(1, 2, 14, 12));
}

using Painter = std::function<void(QPainter&)>;

const std::map<int, Painter>& Painters() {
    static const std::map<int, Painter> painters = {
        {PicBlankPage,
         [](QPainter& p) {
             p.setPen(QColor(96, 96, 96));
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
             p.drawPolyline(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
         }},
        {PicSave,
         [](QPainter& p) {
             p.setPen(QColor(40, 40, 80));
             p.setBrush(QColor(60, 80, 170));
             p.drawRect(1, 1, 13, 13);
             p.setBrush(Qt::white);
             p.drawRect(4, 1, 7, 5);
             p.setBrush(QColor(200, 200, 200));
             p.drawRect(4, 9, 7, 5);
         }},
        {PicContactNO, [](QPainter& p) { ContactBase(p); }},
        {PicContactNC,
         [](QPainter& p) {
             ContactBase(p);
             p.drawLine(4, 13, 11, 3);
         }},
        {PicContactRise,
         [](QPainter& p) {
             ContactBase(p);
             p.setPen(Red);
             p.drawLine(7, 12, 7, 4);
             p.drawLine(7, 4, 6, 6);
             p.drawLine(7, 4, 8, 6);
         }},
        {PicContactFall,
         [](QPainter& p) {
             ContactBase(p);
             p.setPen(Red);
             p.drawLine(7, 4, 7, 12);
             p.drawLine(7, 12, 6, 10);
             p.drawLine(7, 12, 8, 10);
         }},
        {PicVLine,
         [](QPainter& p) {
             p.setPen(QPen(Blue, 2));
             p.drawLine(8, 0, 8, 15);
         }},
        {PicHLine,
         [](QPainter& p) {
             p.setPen(QPen(Blue, 2));
             Wire(p);
         }},
        {PicCoil,
         [](QPainter& p) {
             p.setPen(Blue);
             p.drawLine(0, 8, 3, 8);
             p.drawLine(12, 8, 15, 8);
             p.drawArc(QRect(3, 2, 8, 12), 100 * 16, 160 * 16);
             p.drawArc(QRect(4, 2, 8, 12), -80 * 16, 160 * 16);
         }},
        {PicFuncCoil,
         [](QPainter& p) {
             p.setPen(Blue);
             p.drawLine(0, 8, 2, 8);
             p.drawLine(13, 8, 15, 8);
             p.drawPolyline(QPolygon({{5, 2}, {2, 2}, {2, 14}, {5, 14}}));
             p.drawPolyline(QPolygon({{10, 2}, {13, 2}, {13, 14}, {10, 14}}));
             SmallText(p, "F", Red, 8);
         }},
        {PicSlash,
         [](QPainter& p) {
             p.setPen(Blue);
             Wire(p);
             p.setPen(QPen(Red, 2));
             p.drawLine(5, 13, 10, 3);
         }},
        {PicDel, [](QPainter& p) { SmallText(p, "DEL", Red, 7); }},
        {PicTick,
         [](QPainter& p) {
             p.setPen(QPen(Red, 2));
             p.drawPolyline(QPolygon({{2, 8}, {6, 12}, {14, 3}}));
         }},
        {PicCross,
         [](QPainter& p) {
             p.setPen(QPen(Red, 2));
             p.drawLine(3, 3, 12, 12);
             p.drawLine(12, 3, 3, 12);
         }},
        {PicOpenFolder,
         [](QPainter& p) {
             p.setPen(QColor(120, 90, 0));
             p.setBrush(QColor(230, 190, 60));
             p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}, {1, 13}}));
             p.setBrush(QColor(250, 220, 110));
             p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}));
         }},
        {PicCmdList,
         [](QPainter& p) {
             p.setPen(QColor(96, 96, 96));
             p.setBrush(Qt::white);
             p.drawRect(2, 1, 11, 13);
             p.setPen(Green);
             for (int y = 4; y <= 11; y += 3)
                 p.drawLine(4, y, 11, y);
         }},
        {PicMessages,
         [](QPainter& p) {
             p.setPen(QColor(60, 60, 60));
             p.setBrush(QColor(255, 255, 220));
             p.drawRect(1, 2, 13, 9);
             p.drawPolygon(QPolygon({{4, 11}, {4, 14}, {7, 11}}));
             p.setPen(Red);
             p.drawLine(3, 5, 12, 5);
             p.drawLine(3, 8, 9, 8);
         }},
        {PicDataGrid,
         [](QPainter& p) {
             p.setPen(QColor(0, 100, 0));
             p.setBrush(Qt::white);
             p.drawRect(1, 2, 13, 11);
             for (int x = 5; x < 14; x += 4)
                 p.drawLine(x, 2, x, 13);
             for (int y = 6; y < 13; y += 4)
                 p.drawLine(1, y, 14, y);
         }},
        {PicBuild,
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QColor(60, 60, 60));
             p.setBrush(QColor(150, 150, 160));
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(8, 8);
                 p.rotate(45.0 * i);
                 p.drawRect(-1, -7, 2, 3);
                 p.restore();
             }
             p.drawEllipse(QPointF(8, 8), 5, 5);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(8, 8), 2, 2);
         }},
        {PicCmpEq, [](QPainter& p) { CompareBox(p, "="); }},
        {PicCmpGt, [](QPainter& p) { CompareBox(p, ">"); }},
        {PicCmpLt, [](QPainter& p) { CompareBox(p, "<"); }},
        {PicCmpNe, [](QPainter& p) { CompareBox(p, "<>"); }},
        {PicCmpLe, [](QPainter& p) { CompareBox(p, "<="); }},
        {PicCmpGe, [](QPainter& p) { CompareBox(p, ">="); }},
        {PicWordBox,
         [](QPainter& p) {
             p.setPen(Blue);
             p.setBrush(QColor(230, 235, 255));
             p.drawRect(2, 1, 11, 13);
             p.drawLine(0, 8, 2, 8);
             p.drawLine(13, 8, 15, 8);
             p.setPen(Red);
             p.drawLine(4, 4, 11, 4);
             p.drawLine(4, 7, 9, 7);
             p.drawLine(4, 10, 11, 10);
         }},
        {PicPortSetting,
         [](QPainter& p) {
             p.setPen(QColor(40, 40, 40));
             p.setBrush(QColor(180, 180, 190));
             p.drawPolygon(QPolygon({{1, 4}, {14, 4}, {12, 11}, {3, 11}}));
             p.setPen(Qt::black);
             for (int x = 4; x <= 11; x += 2)
                 p.drawPoint(x, 6);
             for (int x = 5; x <= 10; x += 2)
                 p.drawPoint(x, 9);
         }},
        {PicConnect,
         [](QPainter& p) {
             p.setPen(QColor(0, 100, 0));
             p.setBrush(QColor(0, 190, 0));
             p.drawPolygon(QPolygon({{1, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {1, 11}}));
         }},
        {PicDisconnect,
         [](QPainter& p) {
             p.setPen(QColor(40, 40, 120));
             p.setBrush(QColor(70, 90, 200));
             p.drawRect(3, 2, 3, 12);
             p.drawRect(10, 2, 3, 12);
         }},
    };
    return painters;
}

} // namespace

QVector<QImage> MakeImageList1() {
    QVector<QImage> images;
    images.reserve(ImageListCount);
    for (int index = 0; index < ImageListCount; ++index) {
        QImage image(ImageSize, ImageSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const auto painter = Painters().find(index);
        if (painter != Painters().end()) {
            QPainter p(&image);
            painter->second(p);
        }
        images.push_back(image);
    }
    return images;
}

ImageList::ImageList() : images_(MakeImageList1()) {}

QIcon ImageList::Icon(int index) const {
    if (index < 0 || index >= images_.size()) return {};
    return QIcon(QPixmap::fromImage(images_[index]));
}

} // namespace torvale
