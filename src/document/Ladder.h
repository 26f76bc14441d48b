// Grid geometry, the editor state and the row operations of the ladder document.
#pragma once

#include "document/Cell.h"

namespace torvale {

inline constexpr int ColumnPitch = 51;
inline constexpr int RowPitch = 41;
inline constexpr int GridLeft = 24;
inline constexpr int SurfaceWidth = 708;

// Program-lifetime editor values shared by the main window, the view and the tools.
struct EditorState {
    int CursorCol = 0;
    int CursorRow = 0;
    int EndLine = 1; // 0 only after loading an empty program file
    int PendingKind = 0;
    bool GridKeyFocus = false;
    bool PickActive = false;
    int PickCol = 0;
    int PickRow = 0;
};

// The document a new main window starts with: one EmptyRow.
RowList StartRows();

// (EndLine + 1) rows of RowPitch pixels: the program rows and the END row.
int SurfaceHeight(const EditorState& editor);

// Moves the cursor to the cell under a surface pixel; a position more than
// one column right of the grid leaves the cursor as it was.
void HitTest(EditorState& editor, int x, int y);

// Inserts an EmptyRow at CursorRow; on the END row it appends one.
void InsertRow(RowList& rows, EditorState& editor);

// Deletes the row at CursorRow, except the last program row and the END row.
void DeleteRow(RowList& rows, EditorState& editor);

// Replaces the document after a load: EndLine follows the row count and the
// cursor is kept within 0 to EndLine.
void ReplaceRows(RowList& rows, EditorState& editor, RowList loaded);

} // namespace torvale
