// The timing chart's picture: chosen devices over controller time, bits as steps, registers as
// stepped values.
#include "view/TimingChart.h"

#include "runtime/Condition.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace torvale {
namespace {

constexpr QRgb Background = 0xFFFFFFFF, RowLine = 0xFFE4E4E4, BitColour = 0xFF006400,
               RegisterColour = 0xFF00308F, CursorColour = 0xFFD00000, RulerColour = 0xFF808080;

// Straight lines into the pixels: a chart of 32 rows of thousands of changes
// is mostly short lines, which QPainter would draw far slower.
class Pixels {
  public:
    explicit Pixels(QImage& image)
        : first_(reinterpret_cast<QRgb*>(image.bits())), stride_(image.bytesPerLine() / 4),
          width_(image.width()), height_(image.height()) {}

    void Horizontal(int x0, int x1, int y, QRgb colour) {
        if (y < 0 || y >= height_) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (x0 > x1) return;
        std::fill(first_ + y * stride_ + x0, first_ + y * stride_ + x1 + 1, colour);
    }
    void Vertical(int x, int y0, int y1, QRgb colour) {
        if (x < 0 || x >= width_) return;
        if (y0 > y1) std::swap(y0, y1);
        y0 = std::max(y0, 0);
        y1 = std::min(y1, height_ - 1);
        for (QRgb* pixel = first_ + y0 * stride_ + x; y0 <= y1; ++y0, pixel += stride_)
            *pixel = colour;
    }

  private:
    QRgb* first_; // the image's own pixels: taken once, as each scanLine() would check for a copy
    std::ptrdiff_t stride_;
    int width_, height_;
};

struct Range {
    std::int32_t low, high;
};

// The values a register takes in view, so its row spans them.
Range RangeInView(const ChangeRecorder& history, int signal, std::int64_t fromMs,
                  std::int64_t toMs) {
    const std::int32_t first = history.ValueAt(signal, fromMs);
    Range range{first, first};
    const auto changes = history.Changes(signal);
    auto it = std::upper_bound(changes.begin(), changes.end(), fromMs,
                               [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
    for (; it != changes.end() && it->timeMs <= toMs; ++it) {
        range.low = std::min(range.low, it->value);
        range.high = std::max(range.high, it->value);
    }
    return range;
}

void PaintRow(Pixels& pixels, const ChangeRecorder& history, int signal, const ChartView& view,
              int top, int plotRight) {
    const int high = top + 4, low = top + ChartRowHeight - 5;
    const std::int64_t fromMs = TimeOfX(view, ChartNameWidth), toMs = TimeOfX(view, plotRight) + 1;
    const bool isRegister = IsRegisterSignal(signal);
    const Range range = isRegister ? RangeInView(history, signal, fromMs, toMs) : Range{0, 1};
    const double scale = (low - high) / std::max<double>(range.high - range.low, 1);
    auto level = [&](std::int32_t value) {
        if (!isRegister) return value ? high : low;
        if (range.high == range.low) return (high + low) / 2;
        return low - static_cast<int>((value - range.low) * scale + 0.5);
    };
    const QRgb colour = isRegister ? RegisterColour : BitColour;

    const auto changes = history.Changes(signal);
    auto it = std::upper_bound(changes.begin(), changes.end(), fromMs,
                               [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
    int x = ChartNameWidth;
    int y = level(history.ValueAt(signal, fromMs));
    // The column being drawn, and the levels its changes reached.
    int column = -1, columnTop = 0, columnBottom = 0, inColumn = 0;
    auto closeColumn = [&] {
        if (column >= 0) pixels.Vertical(column, columnTop, columnBottom, colour);
    };
    const double pixelsPerMs = 1.0 / view.msPerPixel;
    for (; it != changes.end() && it->timeMs <= toMs; ++it) {
        const int changeX =
            ChartNameWidth + static_cast<int>((it->timeMs - view.startMs) * pixelsPerMs);
        const int next = level(it->value);
        if (changeX != column) {
            closeColumn();
            pixels.Horizontal(x, changeX, y, colour);
            column = changeX;
            columnTop = std::min(y, next);
            columnBottom = std::max(y, next);
            inColumn = 1;
        } else {
            columnTop = std::min(columnTop, next);
            columnBottom = std::max(columnBottom, next);
            // A busy column: jump to its last change, whose value the next
            // column starts from. A counter's values lie between the two.
            if (++inColumn == 8) {
                const std::int64_t nextColumnMs = TimeOfX(view, column + 1);
                // Galloping: a busy column holds few changes more, or very many.
                std::ptrdiff_t step = 1;
                const std::ptrdiff_t left = changes.end() - it;
                while (step < left && (it + step)->timeMs < nextColumnMs)
                    step *= 2;
                auto last = std::prev(
                    std::lower_bound(it + step / 2, it + std::min(step, left), nextColumnMs,
                                     [](const Sample& s, std::int64_t t) { return s.timeMs < t; }));
                if (last != it && last->timeMs <= toMs) {
                    it = last;
                    const int lastLevel = level(it->value);
                    columnTop = std::min(columnTop, lastLevel);
                    columnBottom = std::max(columnBottom, lastLevel);
                    y = lastLevel;
                    continue;
                }
            }
        }
        x = changeX;
        y = next;
    }
    closeColumn();
    // The history ends at its last record; nothing is drawn beyond it.
    const int endX = std::min(plotRight, static_cast<int>(XOfTime(view, history.EndMs())));
    pixels.Horizontal(x, endX, y, colour);
}

} // namespace

double XOfTime(const ChartView& view, std::int64_t timeMs) {
    return ChartNameWidth + static_cast<double>(timeMs - view.startMs) / view.msPerPixel;
}

std::int64_t TimeOfX(const ChartView& view, int x) {
    return view.startMs +
           static_cast<std::int64_t>(std::floor((x - ChartNameWidth) * view.msPerPixel));
}

int RowOfY(int y) {
    return y < ChartRulerHeight ? -1 : (y - ChartRulerHeight) / ChartRowHeight;
}

int ChartHeight(int rows) {
    return ChartRulerHeight + rows * ChartRowHeight + 1;
}

std::string ChartTimeText(std::int64_t timeMs) {
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%03lld s", timeMs < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(timeMs) / 1000),
                  static_cast<long long>(std::llabs(timeMs) % 1000));
    return text;
}

void PaintTimingChart(QImage& image, const ChangeRecorder& history, const std::vector<int>& devices,
                      const ChartView& view) {
    image.fill(Background);
    const int width = image.width(), plotRight = width - 1;
    Pixels pixels(image);
    for (std::size_t row = 0; row <= devices.size(); ++row)
        pixels.Horizontal(0, plotRight, ChartRulerHeight + static_cast<int>(row) * ChartRowHeight,
                          RowLine);
    pixels.Vertical(ChartNameWidth - 1, 0, image.height() - 1, RulerColour);

    // Ticks at a round step of about 100 pixels.
    const double wantedMs = view.msPerPixel * 100;
    std::int64_t stepMs = 1;
    for (std::int64_t scale = 1; stepMs < wantedMs && scale <= 1'000'000'000; scale *= 10)
        for (const std::int64_t step : {1, 2, 5})
            if (stepMs < wantedMs) stepMs = step * scale;
    QPainter painter(&image);
    painter.setPen(QColor::fromRgb(RulerColour));
    const std::int64_t fromMs = TimeOfX(view, ChartNameWidth), toMs = TimeOfX(view, plotRight);
    for (std::int64_t tick = (fromMs / stepMs + (fromMs > 0)) * stepMs; tick <= toMs;
         tick += stepMs) {
        const int x = static_cast<int>(XOfTime(view, tick));
        pixels.Vertical(x, ChartRulerHeight - 4, ChartRulerHeight, RulerColour);
        painter.drawText(x + 2, ChartRulerHeight - 5,
                         QString::fromLatin1(ChartTimeText(tick).c_str()));
    }

    for (std::size_t row = 0; row < devices.size(); ++row) {
        const int top = ChartRulerHeight + static_cast<int>(row) * ChartRowHeight;
        if (!history.Empty()) PaintRow(pixels, history, devices[row], view, top, plotRight);
        std::string name = SignalName(devices[row]);
        if (view.cursorMs && !history.Empty())
            name += "  " + ValueText(devices[row], history.ValueAt(devices[row], *view.cursorMs));
        painter.setPen(Qt::black);
        painter.drawText(4, top + ChartRowHeight - 7, QString::fromLatin1(name.c_str()));
    }
    if (view.cursorMs) {
        const double x = XOfTime(view, *view.cursorMs);
        if (x >= ChartNameWidth && x <= plotRight)
            pixels.Vertical(static_cast<int>(x), ChartRulerHeight, image.height() - 1,
                            CursorColour);
    }
}

} // namespace torvale
