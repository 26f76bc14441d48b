// Grid geometry, the editor state and the row operations of the ladder document.
#include "document/Ladder.h"

#include <algorithm>

namespace torvale {

RowList StartRows() {
    return RowList{EmptyRow()};
}

int SurfaceHeight(const EditorState& editor) {
    return (editor.EndLine + 1) * RowPitch;
}

void HitTest(EditorState& editor, int x, int y) {
    const int right = GridLeft + ColumnPitch * ColumnCount + 1;
    if (x < right)
        editor.CursorCol = std::clamp((x - GridLeft - 1) / ColumnPitch, 0, ColumnCount - 1);
    else if (x < right + ColumnPitch)
        editor.CursorCol = ColumnCount - 1;
    else
        return;
    editor.CursorRow = std::clamp(y / RowPitch, 0, editor.EndLine);
}

void InsertRow(RowList& rows, EditorState& editor) {
    const auto at = std::clamp<std::size_t>(editor.CursorRow, 0, rows.size());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), EmptyRow());
    editor.EndLine = static_cast<int>(rows.size());
}

void DeleteRow(RowList& rows, EditorState& editor) {
    if (editor.EndLine < 2 || editor.CursorRow >= editor.EndLine || editor.CursorRow < 0) return;
    rows.erase(rows.begin() + editor.CursorRow);
    editor.EndLine = static_cast<int>(rows.size());
}

void ReplaceRows(RowList& rows, EditorState& editor, RowList loaded) {
    rows = std::move(loaded);
    editor.EndLine = static_cast<int>(rows.size());
    editor.CursorRow = std::min(editor.CursorRow, editor.EndLine);
}

} // namespace torvale
