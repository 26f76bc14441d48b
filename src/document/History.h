// The undo history: each change keeps only the rows it touched, before and after, and the
// saved-state mark.
#pragma once

#include "document/Ladder.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace torvale {

// Rows first .. first + before.size() - 1 became the rows in after; an insert
// has no before, a delete no after.
struct RowHunk {
    int first = 0;
    RowList before;
    RowList after;
};

// A text cell of a small side table (the data grid) that a change rewrote.
struct TextCellEdit {
    int column = 0, row = 0;
    std::string before, after;
};

struct CursorPlace {
    int col = 0, row = 0;
};

// One user step, named for the Edit menu ("Delete cell (3, 5)"). Hunks apply
// in order and undo in reverse, so a later hunk may touch rows an earlier one moved.
struct Change {
    std::string name;
    std::vector<RowHunk> rows;
    std::vector<TextCellEdit> cells;
    CursorPlace cursorBefore, cursorAfter;
};

// Rewrites rows and EndLine by the change, forwards (redo) or backwards (undo),
// and puts the cursor where the change was.
void ApplyRowHunks(RowList& rows, EditorState& editor, const Change& change, bool undo);

// Bytes a change holds beyond its own struct: what one undo step costs.
std::size_t ChangeBytes(const Change& change);

// The steps behind and ahead of the document. The saved mark remembers the
// position that matches the file, so undoing back to it reads as unmodified.
class History {
  public:
    explicit History(std::size_t limit = 1000) : limit_(limit) {}

    // A new step drops every redo step; past the limit the oldest goes.
    void Push(Change change);
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // The change the next Undo or Redo applies; only when CanUndo / CanRedo.
    const Change& NextUndo() const { return steps_[position_ - 1]; }
    const Change& NextRedo() const { return steps_[position_]; }
    // Steps back or forward over the rows; the change applied, for its other parts.
    const Change* Undo(RowList& rows, EditorState& editor);
    const Change* Redo(RowList& rows, EditorState& editor);

    // A new or loaded document: no steps, and saved as it is.
    void Clear();
    void MarkSaved() { saved_ = static_cast<long>(position_); }
    bool IsModified() const { return saved_ != static_cast<long>(position_); }
    std::size_t Size() const { return steps_.size(); }

  private:
    std::deque<Change> steps_;
    std::size_t position_ = 0; // steps before it are done, from it on undone
    long saved_ = 0;           // -1: the saved state is no longer reachable
    std::size_t limit_;
};

} // namespace torvale
