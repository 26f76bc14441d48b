#include "view/Canvas.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb Pen = 0xFF0000FF;

QImage Blank(int w = 20, int h = 20) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Black);
    return image;
}

} // namespace

TEST(Canvas, LinesPaintTheStartAndStopBeforeTheEnd) {
    const struct {
        int x1, y1, x2, y2;
        std::vector<QPoint> painted;
        QPoint notPainted;
    } cases[] = {
        {2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}, {6, 5}},
        {6, 5, 2, 5, {{6, 5}, {3, 5}}, {2, 5}},
        {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}, {4, 4}},
        {4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}}, {4, 1}},
        {1, 9, 4, 6, {{1, 9}, {2, 8}, {3, 7}}, {4, 6}},
        {3, 3, 3, 3, {}, {3, 3}},
    };
    for (const auto& c : cases) {
        QImage image = Blank();
        Canvas canvas(image);
        canvas.SetPen(Pen);
        canvas.Line(c.x1, c.y1, c.x2, c.y2);
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                count += canvas.Pixel(x, y) == Pen;
        const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(count, length) << c.x1 << "," << c.y1;
        for (const QPoint& p : c.painted)
            EXPECT_EQ(canvas.Pixel(p.x(), p.y()), Pen) << p.x() << "," << p.y();
        EXPECT_EQ(canvas.Pixel(c.notPainted.x(), c.notPainted.y()), Black);
    }
}

TEST(Canvas, ChainsContinueFromTheEndPoint) {
    QImage image = Blank();
    Canvas canvas(image);
    canvas.SetPen(Pen);
    canvas.MoveTo(2, 2);
    canvas.LineTo(2, 6);
    canvas.LineTo(5, 6);
    EXPECT_EQ(canvas.Pixel(2, 6), Pen); // the corner: start of the second piece
    EXPECT_EQ(canvas.Pixel(5, 6), Black);
}

TEST(Canvas, InvertRectExcludesRightAndBottom) {
    QImage image = Blank();
    Canvas canvas(image);
    canvas.SetPixel(3, 3, Pen);
    canvas.InvertRect(2, 2, 5, 4);
    EXPECT_EQ(canvas.Pixel(2, 2), 0xFFFFFFFF);
    EXPECT_EQ(canvas.Pixel(4, 3), 0xFFFFFFFF);
    EXPECT_EQ(canvas.Pixel(3, 3), 0xFFFFFF00);
    EXPECT_EQ(canvas.Pixel(5, 2), Black);
    EXPECT_EQ(canvas.Pixel(2, 4), Black);
    canvas.InvertRect(2, 2, 5, 4);
    EXPECT_EQ(canvas.Pixel(3, 3), Pen);
}

TEST(Canvas, TextIsExactlyItsColourAndStaysInItsClip) {
    QImage image = Blank(60, 20);
    Canvas canvas(image);
    canvas.TextOut(2, 2, "X000", 0xFFFF0000, false, 0, QRect(0, 0, 20, 20));
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb p = canvas.Pixel(x, y);
            EXPECT_TRUE(p == Black || p == 0xFFFF0000) << x << "," << y;
            if (p == 0xFFFF0000) {
                ++red;
                EXPECT_LT(x, 20);
            }
        }
    EXPECT_GT(red, 10);

    canvas.TextOut(30, 2, "5", 0xFF008000, true, 0xFFFFFFFF);
    EXPECT_EQ(canvas.Pixel(30, 2), 0xFFFFFFFF); // opaque background behind the digit
}

TEST(Canvas, ABandKeepsSurfaceCoordinates) {
    QImage band = Blank(20, 10); // surface rows 100 to 109 of a 300-row surface
    Canvas canvas(band, 100, 300);
    EXPECT_EQ(canvas.Height(), 300);
    canvas.SetPen(Pen);
    canvas.Line(5, 0, 5, 300);
    EXPECT_EQ(canvas.Pixel(5, 100), Pen);
    EXPECT_EQ(canvas.Pixel(5, 109), Pen);
    EXPECT_EQ(canvas.Pixel(5, 99), 0u);
    EXPECT_EQ(band.pixel(5, 0) | 0xFF000000, Pen);
    canvas.InvertRect(0, 105, 2, 200);
    EXPECT_EQ(band.pixel(0, 5) | 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(band.pixel(0, 4) | 0xFF000000, Black);
    // Upwards from below the band: the end point, row 103, stays unpainted.
    canvas.SetPen(0xFFFF0000);
    canvas.Line(9, 250, 9, 103);
    EXPECT_EQ(band.pixel(9, 9) | 0xFF000000, 0xFFFF0000u);
    EXPECT_EQ(band.pixel(9, 4) | 0xFF000000, 0xFFFF0000u);
    EXPECT_EQ(band.pixel(9, 3) | 0xFF000000, Black);
}
