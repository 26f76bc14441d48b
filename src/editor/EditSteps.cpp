// The editing tools as undo steps: each runs its tool and returns the change it made.
#include "editor/EditSteps.h"

#include <algorithm>

namespace torvale {

std::string CellPlaceText(int column, int row) {
    std::string text = "(";
    text += std::to_string(column);
    text += ", ";
    text += std::to_string(row);
    text += ')';
    return text;
}

std::optional<Change> RecordRows(RowList& rows, EditorState& editor, std::vector<int> touched,
                                 std::string name, const std::function<void()>& edit) {
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::erase_if(touched,
                  [&](int row) { return row < 0 || row >= static_cast<int>(rows.size()); });
    Change change;
    change.name = std::move(name);
    change.cursorBefore = {editor.CursorCol, editor.CursorRow};
    for (int row : touched)
        change.rows.push_back({row, {rows[row]}, {}});
    edit();
    change.cursorAfter = {editor.CursorCol, editor.CursorRow};
    for (RowHunk& hunk : change.rows)
        hunk.after = {rows[hunk.first]};
    std::erase_if(change.rows, [](const RowHunk& hunk) { return hunk.before == hunk.after; });
    if (change.rows.empty()) return std::nullopt;
    return change;
}

std::optional<Change> DeleteElementStep(RowList& rows, EditorState& editor) {
    const int col = editor.CursorCol, row = editor.CursorRow;
    return RecordRows(rows, editor, {row}, "Delete cell " + CellPlaceText(col, row),
                      [&] { DeleteElement(rows, editor, col, row); });
}

std::optional<Change> AutoLineStep(RowList& rows, EditorState& editor) {
    const int row = editor.CursorRow;
    return RecordRows(rows, editor, {row}, "AutoLine row " + std::to_string(row),
                      [&] { AutoLine(rows, editor, row); });
}

std::optional<Change> InsertRowStep(RowList& rows, EditorState& editor) {
    const auto at = std::clamp<std::size_t>(editor.CursorRow, 0, rows.size());
    Change change;
    change.name = "Insert row " + std::to_string(at);
    change.cursorBefore = change.cursorAfter = {editor.CursorCol, editor.CursorRow};
    InsertRow(rows, editor);
    change.rows.push_back({static_cast<int>(at), {}, {rows[at]}});
    return change;
}

std::optional<Change> DeleteRowStep(RowList& rows, EditorState& editor) {
    const int row = editor.CursorRow;
    if (editor.EndLine < 2 || row >= editor.EndLine || row < 0 ||
        row >= static_cast<int>(rows.size()))
        return std::nullopt;
    Change change;
    change.name = "Delete row " + std::to_string(row);
    change.cursorBefore = change.cursorAfter = {editor.CursorCol, row};
    change.rows.push_back({row, {rows[row]}, {}});
    DeleteRow(rows, editor);
    return change;
}

PlaceStep PlaceElementStep(RowList& rows, EditorState& editor, const std::string& entryText) {
    PlaceStep step{{PlaceOutcome::Done, {}}, std::nullopt};
    const bool link = editor.PendingKind == KindVLink;
    const bool output = !link && (FamilyOf(editor.PendingKind) == ElementFamily::OutCoil ||
                                  FamilyOf(editor.PendingKind) == ElementFamily::FuncCoil ||
                                  FamilyOf(editor.PendingKind) == ElementFamily::WordBox);
    const int col = output ? ColumnCount - 1 : editor.CursorCol;
    const std::string name =
        (link ? "Vertical link " : "Enter element ") + CellPlaceText(col, editor.CursorRow);
    step.change = RecordRows(rows, editor, {editor.CursorRow}, name,
                             [&] { step.result = PlaceElement(rows, editor, entryText); });
    return step;
}

PickStep ApplyPickStep(RowList& rows, EditorState& editor, const PressState& press) {
    PickStep step;
    const int fromCol = editor.PickCol, fromRow = editor.PickRow;
    const std::string name = std::string(press.alt ? "Move cell " : "Copy cell ") +
                             CellPlaceText(fromCol, fromRow) + " to " +
                             CellPlaceText(editor.CursorCol, editor.CursorRow);
    step.change = RecordRows(rows, editor, {fromRow, editor.CursorRow}, name,
                             [&] { step.picking = ApplyPick(rows, editor, press); });
    return step;
}

} // namespace torvale
