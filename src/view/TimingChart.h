// The timing chart's picture: chosen devices over controller time, bits as steps, registers as
// stepped values.
#pragma once

#include "runtime/ChangeRecorder.h"
#include "view/ChartSummary.h"

#include <QImage>
#include <QStaticText>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvale {

inline constexpr int ChartNameWidth = 110;  // the names, and the values at the cursor
inline constexpr int ChartRulerHeight = 18; // the time axis on top
inline constexpr int ChartRowHeight = 22;

struct ChartView {
    std::int64_t startMs = 0; // controller time at the left edge of the plot
    double msPerPixel = 10;
    std::optional<std::int64_t> cursorMs;
};

// The column a time lies in across the image and the first time a column
// shows (ChartColumns); the plot begins at ChartNameWidth.
int XOfTime(const ChartView& view, std::int64_t timeMs);
std::int64_t TimeOfX(const ChartView& view, int x);
// The row a y lies in, or -1 above the rows.
int RowOfY(int y);
// The height an image needs for that many rows.
int ChartHeight(int rows);

// Paints the whole image: the ruler, one row a signal (its name and, with a
// cursor, its value there) and the cursor line. Several changes within one
// pixel column draw as one bar over the values they took, and bars side by
// side as one band, so the time a paint takes grows with the changes in view
// (a bit's busy column is skipped to its end), not with their pixels.
void PaintTimingChart(QImage& image, const ChangeRecorder& history, const std::vector<int>& devices,
                      const ChartView& view);

// The chart's texts laid out once and kept from one paint to the next: the
// names and times repeat, and laying text out would take most of a paint.
class ChartTexts {
  public:
    const QStaticText& Text(const std::string& text);

  private:
    std::unordered_map<std::string, QStaticText> texts_;
};

// The same, with the texts of earlier paints and the rows of the last view:
// the picture is the same, but an unchanged view draws from its summary,
// adding only the changes recorded since.
void PaintTimingChart(QImage& image, const ChangeRecorder& history, const std::vector<int>& devices,
                      const ChartView& view, ChartTexts& texts, ChartSummary& summary);

// "12.345 s", as the ruler and the cursor show a time.
std::string ChartTimeText(std::int64_t timeMs);

} // namespace torvale
