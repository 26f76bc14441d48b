// The timing chart's rows reduced to their pixel columns, kept from one paint to the next.
#pragma once

#include "runtime/ChangeRecorder.h"
#include "view/ChartChanges.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvale {

struct ChartView;

// Which plot column a time falls in. At one zoom the columns lie on one grid
// of controller time (column n holds n to n + 1 times msPerPixel), which the
// plot shows from the column of its start on: a view moved by any time shows
// the same columns moved by whole pixels, so what a row has of them is kept.
class ChartColumns {
  public:
    explicit ChartColumns(const ChartView& view);

    int Of(std::int64_t timeMs) const {
        return first_ + static_cast<int>(OnGrid(timeMs) - startColumn_);
    }
    // The first whole millisecond in column, the view's start for the first.
    std::int64_t Start(int column) const;
    // The column of the grid a time lies in.
    std::int64_t OnGrid(std::int64_t timeMs) const {
        // floor() without its call into the library, which a busy row
        // would take for every change.
        const double onGrid = static_cast<double>(timeMs) * pixelsPerMs_;
        const auto column = static_cast<std::int64_t>(onGrid);
        return column - (static_cast<double>(column) > onGrid);
    }

  private:
    int first_;
    std::int64_t startMs_, startColumn_;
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
    std::size_t read = 0;        // the changes summed up, counted from the ring's oldest
    std::uint64_t forgotten = 0; // the changes the ring had let go then
    bool pastView = false;       // a change beyond the right edge was seen
    std::uint64_t view = 0;      // the summary's view the stretches are columns of
};

// The rows of one view (its start, zoom and width) of one history: built
// once, and while the history only grows, only its new changes are added, so
// a repaint reads what changed since the last one rather than every change
// in view. A view moved at the same zoom (following a run, a scroll) or
// zoomed out by two keeps the columns both views show and reads only the
// changes of the others, and so does a view after the ring let its oldest
// changes go, for the columns right of its new start; another zoom, or a
// cleared history, builds anew. The rows read their signals' changes from
// copies of their own (ChartChanges), a quarter of the recorder's samples for
// a bit, which follow the recorder.
class ChartSummary {
  public:
    const ChartRow& Row(std::size_t row, int signal, const ChangeRecorder& history,
                        const ChartView& view, int plotRight);

  private:
    struct Shown {
        const ChangeRecorder* history = nullptr;
        std::uint64_t serial = 0, cleared = 0, id = 0;
        std::int64_t startMs = 0, toMs = 0, startColumn = 0;
        double msPerPixel = 0;
        int plotRight = -1;
    };

    void Show(const ChangeRecorder& history, const ChartView& view, int plotRight);
    ChartChanges& ChangesOf(std::size_t row, int signal);
    void BuildWhileCopying(ChartRow& row, int signal, const ChangeRecorder& history,
                           ChartChanges& changes);
    template <class Time>
    void Summarize(ChartRow& row, int signal, const ChangeRecorder& history,
                   const ChartChangeTimes<Time>& changes);
    template <class Changes>
    void Build(ChartRow& row, int signal, const ChangeRecorder& history,
               const Changes& changes) const;
    template <class Time>
    bool Move(ChartRow& row, const ChangeRecorder& history, const ChartChangeTimes<Time>& changes);
    template <class Time>
    bool MoveColumns(ChartRow& row, const ChangeRecorder& history,
                     const ChartChangeTimes<Time>& changes, int first, int last);
    template <class Changes>
    bool Extend(ChartRow& row, const Changes& changes, std::int64_t toMs) const;

    Shown now_, before_;
    std::vector<std::int64_t> starts_; // the first time of each column, past the right edge too
    std::vector<ChartStretch> kept_;   // a moved row's stretches while its new ones are read
    std::vector<ChartRow> rows_;
    std::vector<ChartChanges> changes_; // each row's signal's
};

} // namespace torvale
