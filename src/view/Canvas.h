// Canvas: the pixel-exact drawing device the ladder is painted with, over a QImage.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace torvale {

// The scroll box's face colour, which shows wherever the ladder draws nothing.
inline constexpr QRgb FaceColour = 0xFFF0F0F0;

// Lines paint their start point and stop before their end point; a chain of
// LineTo calls draws each piece with that rule. Texts are drawn without
// antialiasing, so every text pixel has exactly the font colour.
// The image may hold only a band of the surface, starting at surface row
// `top`: coordinates stay those of the whole surface, and pixels outside the
// band are neither painted nor read. Pixels are reached through the image's
// own buffer, so the image is not to be copied while the canvas draws on it.
class Canvas {
  public:
    explicit Canvas(QImage& image, int top = 0, int surfaceHeight = -1);

    // The height of the whole surface, which may be more than the image holds.
    int Height() const { return surfaceHeight_; }
    // The surface rows the image holds: BandTop() up to, not including, BandBottom().
    int BandTop() const { return top_; }
    int BandBottom() const { return top_ + rows_; }

    void SetPen(QRgb colour) { pen_ = colour; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2);

    void SetPixel(int x, int y, QRgb colour);
    // Pixels outside the surface read as 0.
    QRgb Pixel(int x, int y) const;

    // Top-left at (x, y); with a clip, nothing is drawn outside it.
    void TextOut(int x, int y, const QString& text, QRgb colour, bool opaque = false,
                 QRgb background = 0xFFFFFFFF, const QRect& clip = QRect());

    // Every pixel from left, top up to, not including, right and bottom takes its inverse.
    void InvertRect(int left, int top, int right, int bottom);

  private:
    QRgb* PixelAddress(int x, int y) const;

    QImage& image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int rows_ = 0; // rows the image holds
    int top_;
    int surfaceHeight_;
    QRgb pen_ = 0xFF000000;
    int x_ = 0;
    int y_ = 0;
};

// The ladder's font: Liberation Sans at 11 pixels, without antialiasing.
const QFont& LadderFont();

} // namespace torvale
