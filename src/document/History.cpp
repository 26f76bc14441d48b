// The undo history: each change keeps only the rows it touched, before and after, and the
// saved-state mark.
#include "document/History.h"

#include <algorithm>

namespace torvale {
namespace {

void ReplaceRange(RowList& rows, int first, std::size_t count, const RowList& with) {
    const auto at =
        static_cast<std::size_t>(std::clamp<long>(first, 0, static_cast<long>(rows.size())));
    const std::size_t common = std::min({count, with.size(), rows.size() - at});
    std::copy_n(with.begin(), common, rows.begin() + static_cast<std::ptrdiff_t>(at));
    const auto tail = rows.begin() + static_cast<std::ptrdiff_t>(at + common);
    if (with.size() > common)
        rows.insert(tail, with.begin() + static_cast<std::ptrdiff_t>(common), with.end());
    else
        rows.erase(tail, tail + static_cast<std::ptrdiff_t>(
                                    std::min(count - common, rows.size() - at - common)));
}

std::size_t RowsBytes(const RowList& rows) {
    std::size_t bytes = rows.capacity() * sizeof(std::string);
    for (const std::string& row : rows)
        bytes += row.capacity() + 1;
    return bytes;
}

} // namespace

void ApplyRowHunks(RowList& rows, EditorState& editor, const Change& change, bool undo) {
    if (undo) {
        for (auto hunk = change.rows.rbegin(); hunk != change.rows.rend(); ++hunk)
            ReplaceRange(rows, hunk->first, hunk->after.size(), hunk->before);
    } else {
        for (const RowHunk& hunk : change.rows)
            ReplaceRange(rows, hunk.first, hunk.before.size(), hunk.after);
    }
    if (change.rows.empty()) return; // a change of the side table only: the ladder cursor stays
    editor.EndLine = static_cast<int>(rows.size());
    const CursorPlace& place = undo ? change.cursorBefore : change.cursorAfter;
    editor.CursorCol = std::clamp(place.col, 0, ColumnCount - 1);
    editor.CursorRow = std::clamp(place.row, 0, editor.EndLine);
}

std::size_t ChangeBytes(const Change& change) {
    std::size_t bytes = change.name.capacity() + change.rows.capacity() * sizeof(RowHunk) +
                        change.cells.capacity() * sizeof(TextCellEdit);
    for (const RowHunk& hunk : change.rows)
        bytes += RowsBytes(hunk.before) + RowsBytes(hunk.after);
    for (const TextCellEdit& cell : change.cells)
        bytes += cell.before.capacity() + cell.after.capacity() + 2;
    return bytes;
}

void History::Push(Change change) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    if (saved_ > static_cast<long>(position_)) saved_ = -1;
    steps_.push_back(std::move(change));
    ++position_;
    while (steps_.size() > limit_) {
        steps_.pop_front();
        --position_;
        saved_ = saved_ > 0 ? saved_ - 1 : -1;
    }
}

const Change* History::Undo(RowList& rows, EditorState& editor) {
    if (!CanUndo()) return nullptr;
    --position_;
    ApplyRowHunks(rows, editor, steps_[position_], true);
    return &steps_[position_];
}

const Change* History::Redo(RowList& rows, EditorState& editor) {
    if (!CanRedo()) return nullptr;
    ApplyRowHunks(rows, editor, steps_[position_], false);
    return &steps_[position_++];
}

void History::Clear() {
    steps_.clear();
    position_ = 0;
    saved_ = 0;
}

} // namespace torvale
