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

// Which plot column a time falls in, as every change is placed, and the
// first whole millisecond of the next column.
class Columns {
  public:
    explicit Columns(const ChartView& view)
        : startMs_(view.startMs), msPerPixel_(view.msPerPixel),
          pixelsPerMs_(1.0 / view.msPerPixel) {}

    int Of(std::int64_t timeMs) const {
        return ChartNameWidth + static_cast<int>((timeMs - startMs_) * pixelsPerMs_);
    }
    // The first time whose column lies right of column; the estimate is off by a rounding at most.
    std::int64_t After(int column) const {
        auto timeMs = startMs_ + static_cast<std::int64_t>(
                                     std::ceil((column + 1 - ChartNameWidth) * msPerPixel_));
        while (Of(timeMs - 1) > column)
            --timeMs;
        while (Of(timeMs) <= column)
            ++timeMs;
        return timeMs;
    }

  private:
    std::int64_t startMs_;
    double msPerPixel_, pixelsPerMs_;
};

// The bars of one row, columns side by side with the same span drawn as one
// block, line by line: a busy stretch is a filled band.
class Bars {
  public:
    Bars(Pixels& pixels, QRgb colour) : pixels_(pixels), colour_(colour) {}
    ~Bars() { Flush(); }

    // Columns left to right, each spanning top to bottom.
    void Add(int left, int right, int top, int bottom) {
        if (left == right_ + 1 && top == top_ && bottom == bottom_) {
            right_ = right;
            return;
        }
        Flush();
        left_ = left;
        right_ = right;
        top_ = top;
        bottom_ = bottom;
    }

  private:
    void Flush() {
        if (left_ > right_) return;
        if (left_ == right_)
            pixels_.Vertical(left_, top_, bottom_, colour_);
        else
            for (int y = top_; y <= bottom_; ++y)
                pixels_.Horizontal(left_, right_, y, colour_);
        left_ = 0;
        right_ = -1;
    }

    Pixels& pixels_;
    QRgb colour_;
    int left_ = 0, right_ = -1, top_ = 0, bottom_ = 0;
};

// Past the changes of a column from one in it on, nextMs being the column's
// end: galloping, as a busy column holds few changes more, or very many.
const Sample* PastColumn(const Sample* in, const Sample* end, std::int64_t nextMs) {
    std::ptrdiff_t step = 1;
    const std::ptrdiff_t left = end - in;
    while (step < left && in[step].timeMs < nextMs)
        step *= 2;
    return std::lower_bound(in + step / 2, in + std::min(step, left), nextMs,
                            [](const Sample& s, std::int64_t t) { return s.timeMs < t; });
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
    auto byTime = [](std::int64_t t, const Sample& s) { return t < s.timeMs; };
    const Sample* it =
        std::upper_bound(changes.data(), changes.data() + changes.size(), fromMs, byTime);
    const Sample* end = std::upper_bound(it, changes.data() + changes.size(), toMs, byTime);
    const Columns columns(view);
    Bars bars(pixels, colour);
    int x = ChartNameWidth;
    std::int32_t value = history.ValueAt(signal, fromMs);
    int y = level(value);
    bool barAtX = false;
    auto stepTo = [&](int column) {
        // Next to the last bar the step lies inside both bars.
        if (!(barAtX && column == x + 1)) pixels.Horizontal(x, column, y, colour);
        barAtX = true;
    };
    if (isRegister) {
        // Column by column: a column's changes make one bar over the values
        // they took, and the next column starts at the last.
        while (it != end) {
            const int column = columns.Of(it->timeMs);
            std::int32_t lowest = value, highest = value;
            do {
                lowest = std::min(lowest, it->value);
                highest = std::max(highest, it->value);
                value = it->value;
            } while (++it != end && columns.Of(it->timeMs) == column);
            stepTo(column);
            bars.Add(column, column, level(highest), level(lowest));
            x = column;
            y = level(value);
        }
    } else {
        // A bit's changes go between its two levels: columns side by side that
        // each hold one are one band, read change by change without a
        // branch to guess, and a busy column is skipped to its end.
        while (it != end) {
            const int first = columns.Of(it->timeMs);
            int last = first, inColumn = 1;
            auto in = std::next(it);
            while (in != end) {
                const int column = columns.Of(in->timeMs);
                if (column > last + 1) break;
                inColumn = column == last ? inColumn + 1 : 1;
                last = column;
                if (inColumn == 16) {
                    in = PastColumn(in, end, columns.After(last));
                    inColumn = 0;
                } else {
                    ++in;
                }
            }
            stepTo(first);
            bars.Add(first, last, high, low);
            value = std::prev(in)->value;
            x = last;
            y = level(value);
            it = in;
        }
    }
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

const QStaticText& ChartTexts::Text(const std::string& text) {
    if (texts_.size() >= 1024) texts_.clear(); // the values at the cursor come and go
    auto [it, added] = texts_.try_emplace(text);
    if (added) {
        it->second.setTextFormat(Qt::PlainText);
        it->second.setText(QString::fromLatin1(text.c_str()));
    }
    return it->second;
}

void PaintTimingChart(QImage& image, const ChangeRecorder& history, const std::vector<int>& devices,
                      const ChartView& view) {
    ChartTexts texts;
    PaintTimingChart(image, history, devices, view, texts);
}

void PaintTimingChart(QImage& image, const ChangeRecorder& history, const std::vector<int>& devices,
                      const ChartView& view, ChartTexts& texts) {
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
    // A static text is placed by its top, a text by its base line.
    const int ascent = painter.fontMetrics().ascent();
    const std::int64_t fromMs = TimeOfX(view, ChartNameWidth), toMs = TimeOfX(view, plotRight);
    for (std::int64_t tick = (fromMs / stepMs + (fromMs > 0)) * stepMs; tick <= toMs;
         tick += stepMs) {
        const int x = static_cast<int>(XOfTime(view, tick));
        pixels.Vertical(x, ChartRulerHeight - 4, ChartRulerHeight, RulerColour);
        painter.drawStaticText(x + 2, ChartRulerHeight - 5 - ascent,
                               texts.Text(ChartTimeText(tick)));
    }

    for (std::size_t row = 0; row < devices.size(); ++row) {
        const int top = ChartRulerHeight + static_cast<int>(row) * ChartRowHeight;
        if (!history.Empty()) PaintRow(pixels, history, devices[row], view, top, plotRight);
        std::string name = SignalName(devices[row]);
        if (view.cursorMs && !history.Empty())
            name += "  " + ValueText(devices[row], history.ValueAt(devices[row], *view.cursorMs));
        painter.setPen(Qt::black);
        painter.drawStaticText(4, top + ChartRowHeight - 7 - ascent, texts.Text(name));
    }
    if (view.cursorMs) {
        const double x = XOfTime(view, *view.cursorMs);
        if (x >= ChartNameWidth && x <= plotRight)
            pixels.Vertical(static_cast<int>(x), ChartRulerHeight, image.height() - 1,
                            CursorColour);
    }
}

} // namespace torvale
