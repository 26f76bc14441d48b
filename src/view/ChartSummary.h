// The timing chart's rows reduced to their pixel columns, kept from one paint to the next.
#pragma once

#include "runtime/ChangeRecorder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvale {

struct ChartView;

// Which plot column a time falls in, as every change is placed, and the
// first whole millisecond of the next column.
class ChartColumns {
  public:
    explicit ChartColumns(const ChartView& view);

    int Of(std::int64_t timeMs) const {
        return first_ + static_cast<int>((timeMs - startMs_) * pixelsPerMs_);
    }
    // The first time whose column lies right of column; the estimate is off by a rounding at most.
    std::int64_t After(int column) const;

  private:
    int first_;
    std::int64_t startMs_;
    double msPerPixel_, pixelsPerMs_;
};

// Columns side by side that a row draws as one bar: a register's column of
// changes spans lowest to highest; a bit's run of columns that each hold a
// change spans the row. value is the last the columns took.
struct ChartStretch {
    int first, last;
    std::int32_t lowest, highest, value;
};

// One row in view: its value at the left edge, the values it takes in view
// and its stretches left to right.
struct ChartRow {
    int signal = -1;
    std::int32_t startValue = 0, lowest = 0, highest = 0;
    std::vector<ChartStretch> stretches;
    std::size_t read = 0;  // the changes summed up, counted from the ring's oldest
    bool pastView = false; // a change beyond the right edge was seen
};

// The rows of one view (its start, zoom and width) of one history: built
// once, and while the history only grows, only its new changes are added, so
// a repaint reads what changed since the last one rather than every change
// in view. Another view, or the history forgetting changes, builds anew.
class ChartSummary {
  public:
    const ChartRow& Row(std::size_t row, int signal, const ChangeRecorder& history,
                        const ChartView& view, int plotRight);

  private:
    void Build(ChartRow& row, int signal, const ChangeRecorder& history) const;
    bool Extend(ChartRow& row, const ChangeRecorder& history) const;

    const ChangeRecorder* history_ = nullptr;
    std::uint64_t serial_ = 0;
    std::int64_t startMs_ = 0, fromMs_ = 0, toMs_ = 0;
    double msPerPixel_ = 0;
    int plotRight_ = -1;
    std::vector<ChartRow> rows_;
};

} // namespace torvale
