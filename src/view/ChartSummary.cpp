// The timing chart's rows reduced to their pixel columns, kept from one paint to the next.
#include "view/ChartSummary.h"

#include "view/TimingChart.h"

#include <algorithm>

namespace torvale {
namespace {

// The first change at or after offset (a time from the changes' base), from
// one before it: a column holds a few changes, or very many, so a few steps
// and then galloping.
template <class Times> Times Past(Times in, Times end, std::int64_t offset) {
    for (int step = 0; step < 8; ++step)
        if (++in == end || static_cast<std::int64_t>(*in) >= offset) return in;
    std::ptrdiff_t step = 1;
    const std::ptrdiff_t left = end - in;
    while (step < left && static_cast<std::int64_t>(in[step]) < offset)
        step *= 2;
    return std::lower_bound(
        in + step / 2, in + std::min(step, left), offset,
        [](auto s, std::int64_t t) { return static_cast<std::int64_t>(s) < t; });
}

} // namespace

ChartColumns::ChartColumns(const ChartView& view)
    : first_(ChartNameWidth), startMs_(view.startMs), startColumn_(0), msPerPixel_(view.msPerPixel),
      pixelsPerMs_(1.0 / view.msPerPixel) {
    startColumn_ = OnGrid(startMs_);
}

std::int64_t ChartColumns::Start(int column) const {
    if (column == first_) return startMs_;
    const std::int64_t onGrid = startColumn_ + (column - first_);
    auto timeMs = static_cast<std::int64_t>(std::ceil(static_cast<double>(onGrid) * msPerPixel_));
    while (OnGrid(timeMs - 1) >= onGrid)
        --timeMs;
    while (OnGrid(timeMs) < onGrid)
        ++timeMs;
    return timeMs;
}

const ChartRow& ChartSummary::Row(std::size_t row, int signal, const ChangeRecorder& history,
                                  const ChartView& view, int plotRight) {
    if (&history != now_.history || history.Serial() != now_.serial ||
        view.startMs != now_.startMs || view.msPerPixel != now_.msPerPixel ||
        plotRight != now_.plotRight)
        Show(history, view, plotRight);
    if (rows_.size() <= row) rows_.resize(row + 1);
    ChartRow& kept = rows_[row];
    ChartChanges& changes = ChangesOf(row, signal);
    const bool anew = !(kept.signal == signal && (kept.view == now_.id || kept.view == before_.id));
    const bool copied = changes.Follow(history, signal, 0) || changes.Size() > 0;
    if (anew && !copied) {
        BuildWhileCopying(kept, signal, history, changes);
    } else {
        changes.Follow(history, signal);
        if (changes.Wide())
            Summarize(kept, signal, history, changes.WideTimes());
        else
            Summarize(kept, signal, history, changes.Narrow());
    }
    kept.view = now_.id;
    kept.forgotten = history.Forgotten(signal);
    return kept;
}

// The row's copy of its signal's changes: a row showing another signal now
// takes the copy of one that showed it, so a changed list of devices copies
// only the signals new in it.
ChartChanges& ChartSummary::ChangesOf(std::size_t row, int signal) {
    if (changes_.size() <= row) changes_.resize(row + 1);
    if (changes_[row].Signal() != signal) {
        for (ChartChanges& other : changes_)
            if (other.Signal() == signal) {
                std::swap(other, changes_[row]);
                break;
            }
    }
    return changes_[row];
}

template <class Time>
void ChartSummary::Summarize(ChartRow& row, int signal, const ChangeRecorder& history,
                             const ChartChangeTimes<Time>& changes) {
    const bool same = row.signal == signal && row.view == now_.id;
    if (!(same ? Extend(row, changes, now_.toMs)
               : row.signal == signal && row.view == before_.id && Move(row, history, changes))) {
        Build(row, signal, history, changes);
        Extend(row, changes, now_.toMs);
    }
}

// A row built anew whose copy is new too (as the chart opens, for a device
// new in the list, after Clear) reads the recorder's samples in place, a piece
// at a time as the copy takes them, while the piece is in the processor's
// caches, and the copy goes straight to memory: the samples are read from
// memory once, and nothing is read back.
void ChartSummary::BuildWhileCopying(ChartRow& row, int signal, const ChangeRecorder& history,
                                     ChartChanges& changes) {
    constexpr std::size_t Piece = 2048; // 32 KB of samples
    const ChartSamples samples(history.Changes(signal));
    Build(row, signal, history, samples);
    bool whole;
    do {
        whole = changes.Follow(history, signal, Piece, ChartChanges::Passing);
        Extend(row, samples.First(changes.Size()), now_.toMs);
    } while (!whole);
}

void ChartSummary::Show(const ChangeRecorder& history, const ChartView& view, int plotRight) {
    const ChartColumns columns(view);
    before_ = now_;
    now_.history = &history;
    now_.serial = history.Serial();
    now_.cleared = history.ClearSerial();
    ++now_.id;
    now_.startMs = view.startMs;
    now_.startColumn = columns.OnGrid(view.startMs);
    now_.msPerPixel = view.msPerPixel;
    now_.plotRight = plotRight;
    const int columnCount = std::max(plotRight - ChartNameWidth + 1, 0);
    starts_.resize(static_cast<std::size_t>(columnCount) + 2);
    for (std::size_t k = 0; k < starts_.size(); ++k)
        starts_[k] = columns.Start(ChartNameWidth + static_cast<int>(k));
    now_.toMs = starts_[static_cast<std::size_t>(columnCount)] - 1;
}

template <class Changes>
void ChartSummary::Build(ChartRow& row, int signal, const ChangeRecorder& history,
                         const Changes& changes) const {
    row.signal = signal;
    row.read = changes.After(0, now_.startMs);
    // The value at the start, as the history reads it.
    row.startValue = row.lowest = row.highest =
        row.read ? changes.values[row.read - 1] : history.StartValue(signal);
    row.stretches.clear();
    row.pastView = false;
}

// A row of the last view made a row of this one, at the same zoom or at
// twice its milliseconds a pixel (a zoom out, whose columns are the last
// view's two by two, as both lie on one grid): the columns of this view that
// the last one held whole are kept, moved by the whole pixels between the
// views; those left of them (the first column always, as this view's start
// cuts it) are read from the history, and those right of them are added as
// new changes are. Once the ring let its oldest changes go, the columns up to
// its new start are read again too: the start value the row draws before it
// changed, and its forgotten changes are no longer drawn. False when the
// views share no such column.
template <class Time>
bool ChartSummary::Move(ChartRow& row, const ChangeRecorder& history,
                        const ChartChangeTimes<Time>& changes) {
    const bool wider = now_.msPerPixel == 2 * before_.msPerPixel;
    if (before_.history != now_.history || before_.cleared != now_.cleared ||
        (before_.msPerPixel != now_.msPerPixel && !wider))
        return false;
    const std::uint64_t gone = history.Forgotten(row.signal) - row.forgotten;
    if (gone > row.read) return false; // the ring forgot past what the row read
    row.read -= static_cast<std::size_t>(gone);
    // The grid's columns the last view held whole: its first was cut by its start.
    std::int64_t first = before_.startColumn + 1,
                 last = before_.startColumn + (before_.plotRight - ChartNameWidth);
    if (wider) { // the columns of this zoom whose both halves it held
        first = (first + 1) >> 1;
        last = (last - 1) >> 1;
    }
    first = std::max<std::int64_t>(
        first,
        ChartColumns(ChartView{now_.startMs, now_.msPerPixel, {}}).OnGrid(history.StartMs()) + 1);
    first = std::max<std::int64_t>(first - now_.startColumn, 1) + ChartNameWidth;
    last = std::min<std::int64_t>(last - now_.startColumn + ChartNameWidth, now_.plotRight);
    if (first > last) return false;
    return MoveColumns(row, history, changes, static_cast<int>(first), static_cast<int>(last));
}

template <class Time>
bool ChartSummary::MoveColumns(ChartRow& row, const ChangeRecorder& history,
                               const ChartChangeTimes<Time>& changes, int first, int last) {
    const bool isRegister = IsRegisterSignal(row.signal);
    const bool wider = now_.msPerPixel != before_.msPerPixel;
    const std::size_t read = row.read;
    kept_.clear();
    for (ChartStretch stretch : row.stretches) {
        auto column = [&](int x) {
            const std::int64_t onGrid = before_.startColumn + (x - ChartNameWidth);
            return static_cast<int>((wider ? onGrid >> 1 : onGrid) - now_.startColumn +
                                    ChartNameWidth);
        };
        stretch.first = column(stretch.first);
        stretch.last = column(stretch.last);
        if (stretch.last < first || stretch.first > last) continue;
        stretch.first = std::max(stretch.first, first);
        stretch.last = std::min(stretch.last, last);
        // Two columns of the last view in one of this: a register's bar
        // spans both, a bit's stretches side by side join.
        if (!kept_.empty() && stretch.first <= kept_.back().last + (isRegister ? 0 : 1)) {
            ChartStretch& joined = kept_.back();
            joined.last = stretch.last;
            joined.lowest = std::min(joined.lowest, stretch.lowest);
            joined.highest = std::max(joined.highest, stretch.highest);
            joined.value = stretch.value;
        } else {
            kept_.push_back(stretch);
        }
    }

    Build(row, row.signal, history, changes);
    Extend(row, changes, starts_[static_cast<std::size_t>(first - ChartNameWidth)] - 1);
    // Changes recorded since the last view left of the kept columns: it
    // began after the history's end then.
    if (row.read > read) return false;
    const std::int64_t keptToMs = starts_[static_cast<std::size_t>(last + 1 - ChartNameWidth)] - 1;
    const std::size_t kept = changes.After(0, keptToMs);
    row.pastView = false;
    if (read <= kept) { // the changes since go on from where the last view stopped
        row.read = read;
    } else { // the last view read past the kept columns: on from their end
        row.read = kept;
        // A bit's stretch cut there ends on the last value in them.
        if (!isRegister && !kept_.empty() && kept_.back().last == last)
            kept_.back().value = changes.values[kept - 1];
    }
    auto from = kept_.begin();
    std::vector<ChartStretch>& stretches = row.stretches;
    if (!isRegister && from != kept_.end() && !stretches.empty() &&
        from->first <= stretches.back().last + 1) {
        stretches.back().last = from->last;
        stretches.back().value = from->value;
        ++from;
    }
    for (; from != kept_.end(); ++from) {
        stretches.push_back(*from);
        row.lowest = std::min(row.lowest, from->lowest);
        row.highest = std::max(row.highest, from->highest);
    }
    if (!isRegister) {
        row.lowest = 0;
        row.highest = 1;
    }
    return Extend(row, changes, now_.toMs);
}

// Adds the changes since the last call up to toMs; false when one lies left
// of the view (the view began after the history's end then), as the start
// value was wrong.
template <class Changes>
bool ChartSummary::Extend(ChartRow& row, const Changes& changes, std::int64_t toMs) const {
    if (row.pastView || row.read >= changes.size) return true;
    auto it = changes.times + row.read;
    const std::int64_t baseMs = changes.baseMs;
    if (static_cast<std::int64_t>(*it) <= now_.startMs - baseMs) return false;
    const auto all = changes.times + changes.size;
    const auto end = changes.times + changes.After(row.read, toMs);
    row.pastView = end != all;
    row.read = static_cast<std::size_t>(end - changes.times);
    const ChartColumns columns(ChartView{now_.startMs, now_.msPerPixel, {}});
    // The first time right of a column.
    auto after = [&](int column) {
        return starts_[static_cast<std::size_t>(column + 1 - ChartNameWidth)] - baseMs;
    };
    auto valueOf = [&](auto at) { return changes.values[at - changes.times]; };
    std::vector<ChartStretch>& stretches = row.stretches;
    std::int32_t value = stretches.empty() ? row.startValue : stretches.back().value;
    if (IsRegisterSignal(row.signal)) {
        // Column by column: a column's changes make one bar over the values
        // they took, and the next column starts at the last.
        while (it != end) {
            const int column = columns.Of(baseMs + static_cast<std::int64_t>(*it));
            const std::int64_t next = after(column);
            const bool joins = !stretches.empty() && stretches.back().last == column;
            std::int32_t lowest = joins ? stretches.back().lowest : value;
            std::int32_t highest = joins ? stretches.back().highest : value;
            do {
                value = valueOf(it);
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            } while (++it != end && static_cast<std::int64_t>(*it) < next);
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
    // each hold one are one stretch, so each column is passed to its end and
    // only the change after it tells whether the next holds one too.
    while (it != end) {
        const int first = columns.Of(baseMs + static_cast<std::int64_t>(*it));
        int last = first;
        for (;;) {
            it = Past(it, end, after(last));
            if (it == end || static_cast<std::int64_t>(*it) >= after(last + 1)) break;
            ++last;
        }
        const std::int32_t at = valueOf(it - 1);
        if (!stretches.empty() && first <= stretches.back().last + 1) {
            stretches.back().last = last;
            stretches.back().value = at;
        } else {
            stretches.push_back({first, last, 0, 1, at});
        }
    }
    row.lowest = 0;
    row.highest = 1;
    return true;
}

} // namespace torvale
