// The line and cell tools: vertical links, delete, AutoLine, and moving or copying cells.
#pragma once

#include "document/Ladder.h"

namespace torvale {

// Nothing in column 11 or at or below the END row; the cell's other fields stay.
void SetVerticalLink(RowList& rows, const EditorState& editor, int column, int row, bool on);

// Empties the cell, link included; nothing at or below the END row.
void DeleteElement(RowList& rows, const EditorState& editor, int column, int row);

// Fills every cell whose kind is "0" with a horizontal wire, dropping its link.
void AutoLine(RowList& rows, const EditorState& editor, int row);

// Puts the source cell into the target without a link (column 11 keeps the
// copied link field); a move empties the source first.
void MoveOrCopyCell(RowList& rows, const EditorState& editor, int sourceCol, int sourceRow,
                    int targetCol, int targetRow, bool move);

// The modifier set of a mouse press, compared as a whole.
struct PressState {
    bool shift = false, alt = false, ctrl = false;
    bool left = false, right = false, middle = false, doubleClick = false;
};

// The last step of a press on the surface, after HitTest moved the cursor.
// Returns true when a pick is active afterwards (the drag pointer shows).
bool ApplyPick(RowList& rows, EditorState& editor, const PressState& press);

} // namespace torvale
