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

// The image cleared a row's stripe at a time (its line on top, the names'
// edge) just before the row is drawn, so its bands fill lines still in the
// processor's caches; one stripe ahead, as a row's text may reach into the
// next. Stripe 0 is the ruler, the last one the line under the rows and the
// image below it.
class Stripes {
  public:
    Stripes(Pixels& pixels, int plotRight, int rows, int height)
        : pixels_(pixels), plotRight_(plotRight), rows_(rows), height_(height) {}

    void ClearTo(int stripe) {
        for (stripe = std::min(stripe, rows_ + 1); cleared_ < stripe;) {
            const int k = ++cleared_;
            const int top = k == 0 ? 0 : ChartRulerHeight + (k - 1) * ChartRowHeight;
            const int bottom =
                std::min(k <= rows_ ? ChartRulerHeight + k * ChartRowHeight : height_, height_) - 1;
            if (top > bottom) continue; // below the image
            for (int y = top; y <= bottom; ++y)
                pixels_.Horizontal(0, plotRight_, y, Background);
            if (k > 0) pixels_.Horizontal(0, plotRight_, top, RowLine);
            pixels_.Vertical(ChartNameWidth - 1, top, bottom, RulerColour);
        }
    }

  private:
    Pixels& pixels_;
    int plotRight_, rows_, height_;
    int cleared_ = -1;
};

void PaintRow(Pixels& pixels, const ChartRow& summary, const ChangeRecorder& history,
              const ChartView& view, const ChartColumns& columns, int top, int plotRight) {
    const int high = top + 4, low = top + ChartRowHeight - 5;
    const bool isRegister = IsRegisterSignal(summary.signal);
    const double scale = (low - high) / std::max<double>(summary.highest - summary.lowest, 1);
    auto level = [&](std::int32_t value) {
        if (!isRegister) return value ? high : low;
        if (summary.highest == summary.lowest) return (high + low) / 2;
        return low - static_cast<int>((value - summary.lowest) * scale + 0.5);
    };
    const QRgb colour = isRegister ? RegisterColour : BitColour;

    Bars bars(pixels, colour);
    int x = ChartNameWidth;
    int y = level(summary.startValue);
    bool barAtX = false;
    for (const ChartStretch& stretch : summary.stretches) {
        // Next to the last bar the step lies inside both bars.
        if (!(barAtX && stretch.first == x + 1)) pixels.Horizontal(x, stretch.first, y, colour);
        barAtX = true;
        bars.Add(stretch.first, stretch.last, level(stretch.highest), level(stretch.lowest));
        x = stretch.last;
        y = level(stretch.value);
    }
    // The history ends at its last record; nothing is drawn beyond it.
    const int endX = history.EndMs() < view.startMs
                         ? ChartNameWidth - 1
                         : std::min(plotRight, columns.Of(history.EndMs()));
    pixels.Horizontal(x, endX, y, colour);
}

} // namespace

int XOfTime(const ChartView& view, std::int64_t timeMs) {
    return ChartColumns(view).Of(timeMs);
}

std::int64_t TimeOfX(const ChartView& view, int x) {
    return ChartColumns(view).Start(x);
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
    ChartSummary summary;
    PaintTimingChart(image, history, devices, view, texts, summary);
}

void PaintTimingChart(QImage& image, const ChangeRecorder& history, const std::vector<int>& devices,
                      const ChartView& view, ChartTexts& texts, ChartSummary& summary) {
    const int width = image.width(), plotRight = width - 1;
    Pixels pixels(image);
    Stripes stripes(pixels, plotRight, static_cast<int>(devices.size()), image.height());
    stripes.ClearTo(1); // the ruler's ticks reach the first row's line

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
    const ChartColumns columns(view);
    const std::int64_t fromMs = view.startMs, toMs = columns.Start(plotRight + 1) - 1;
    for (std::int64_t tick = (fromMs / stepMs + (fromMs > 0)) * stepMs; tick <= toMs;
         tick += stepMs) {
        const int x = columns.Of(tick);
        pixels.Vertical(x, ChartRulerHeight - 4, ChartRulerHeight, RulerColour);
        painter.drawStaticText(x + 2, ChartRulerHeight - 5 - ascent,
                               texts.Text(ChartTimeText(tick)));
    }

    for (std::size_t row = 0; row < devices.size(); ++row) {
        const int top = ChartRulerHeight + static_cast<int>(row) * ChartRowHeight;
        stripes.ClearTo(static_cast<int>(row) + 2);
        if (!history.Empty())
            PaintRow(pixels, summary.Row(row, devices[row], history, view, plotRight), history,
                     view, columns, top, plotRight);
        std::string name = SignalName(devices[row]);
        if (view.cursorMs && !history.Empty())
            name += "  " + ValueText(devices[row], history.ValueAt(devices[row], *view.cursorMs));
        painter.setPen(Qt::black);
        painter.drawStaticText(4, top + ChartRowHeight - 7 - ascent, texts.Text(name));
    }
    if (view.cursorMs && *view.cursorMs >= view.startMs && *view.cursorMs <= toMs)
        pixels.Vertical(columns.Of(*view.cursorMs), ChartRulerHeight, image.height() - 1,
                        CursorColour);
}

} // namespace torvale
