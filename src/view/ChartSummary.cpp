// The timing chart's rows reduced to their pixel columns, kept from one paint to the next.
#include "view/ChartSummary.h"

#include "view/TimingChart.h"

#include <algorithm>
#include <cmath>

namespace torvale {
namespace {

auto byTime = [](std::int64_t t, const Sample& s) { return t < s.timeMs; };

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

} // namespace

ChartColumns::ChartColumns(const ChartView& view)
    : first_(ChartNameWidth), startMs_(view.startMs), msPerPixel_(view.msPerPixel),
      pixelsPerMs_(1.0 / view.msPerPixel) {}

std::int64_t ChartColumns::After(int column) const {
    auto timeMs =
        startMs_ + static_cast<std::int64_t>(std::ceil((column + 1 - first_) * msPerPixel_));
    while (Of(timeMs - 1) > column)
        --timeMs;
    while (Of(timeMs) <= column)
        ++timeMs;
    return timeMs;
}

const ChartRow& ChartSummary::Row(std::size_t row, int signal, const ChangeRecorder& history,
                                  const ChartView& view, int plotRight) {
    if (&history != history_ || history.Serial() != serial_ || view.startMs != startMs_ ||
        view.msPerPixel != msPerPixel_ || plotRight != plotRight_) {
        history_ = &history;
        serial_ = history.Serial();
        startMs_ = view.startMs;
        msPerPixel_ = view.msPerPixel;
        plotRight_ = plotRight;
        fromMs_ = TimeOfX(view, ChartNameWidth);
        toMs_ = TimeOfX(view, plotRight) + 1;
        for (ChartRow& row : rows_) // their stretches kept for the new view to fill
            row.signal = -1;
    }
    if (rows_.size() <= row) rows_.resize(row + 1);
    ChartRow& kept = rows_[row];
    if (kept.signal != signal || !Extend(kept, history)) {
        Build(kept, signal, history);
        Extend(kept, history);
    }
    return kept;
}

void ChartSummary::Build(ChartRow& row, int signal, const ChangeRecorder& history) const {
    const auto changes = history.Changes(signal);
    row.signal = signal;
    row.startValue = row.lowest = row.highest = history.ValueAt(signal, fromMs_);
    row.stretches.clear();
    row.read = static_cast<std::size_t>(
        std::upper_bound(changes.begin(), changes.end(), fromMs_, byTime) - changes.begin());
    row.pastView = false;
}

// Adds the changes since the last call; false when one lies left of the view
// (the view began after the history's end then), as the start value was wrong.
bool ChartSummary::Extend(ChartRow& row, const ChangeRecorder& history) const {
    const auto changes = history.Changes(row.signal);
    if (row.pastView || row.read >= changes.size()) return true;
    const Sample* it = changes.data() + row.read;
    if (it->timeMs <= fromMs_) return false;
    const Sample* all = changes.data() + changes.size();
    const Sample* end = std::upper_bound(it, all, toMs_, byTime);
    row.pastView = end != all;
    row.read = static_cast<std::size_t>(end - changes.data());
    const ChartColumns columns(ChartView{startMs_, msPerPixel_, {}});
    std::vector<ChartStretch>& stretches = row.stretches;
    std::int32_t value = stretches.empty() ? row.startValue : stretches.back().value;
    if (IsRegisterSignal(row.signal)) {
        // Column by column: a column's changes make one bar over the values
        // they took, and the next column starts at the last.
        while (it != end) {
            const int column = columns.Of(it->timeMs);
            const bool joins = !stretches.empty() && stretches.back().last == column;
            std::int32_t lowest = joins ? stretches.back().lowest : value;
            std::int32_t highest = joins ? stretches.back().highest : value;
            do {
                lowest = std::min(lowest, it->value);
                highest = std::max(highest, it->value);
                value = it->value;
            } while (++it != end && columns.Of(it->timeMs) == column);
            row.lowest = std::min(row.lowest, lowest);
            row.highest = std::max(row.highest, highest);
            if (joins)
                stretches.back() = {column, column, lowest, highest, value};
            else
                stretches.push_back({column, column, lowest, highest, value});
        }
        return true;
    }
    // A bit's changes go between its two levels: columns side by side that
    // each hold one are one stretch, read change by change without a branch
    // to guess, and a busy column is skipped to its end.
    while (it != end) {
        const int first = columns.Of(it->timeMs);
        int last = first, inColumn = 1;
        const Sample* in = it + 1;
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
        const std::int32_t after = in[-1].value;
        if (!stretches.empty() && first <= stretches.back().last + 1) {
            stretches.back().last = last;
            stretches.back().value = after;
        } else {
            stretches.push_back({first, last, 0, 1, after});
        }
        it = in;
    }
    row.lowest = 0;
    row.highest = 1;
    return true;
}

} // namespace torvale
