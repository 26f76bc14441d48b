// The line and cell tools: vertical links, delete, AutoLine, and moving or copying cells.
#include "editor/CellTools.h"

#include "document/SplitFields.h"

namespace torvale {
namespace {

bool IsProgramRow(const RowList& rows, const EditorState& editor, int row) {
    return row >= 0 && row < editor.EndLine && row < static_cast<int>(rows.size());
}

} // namespace

void SetVerticalLink(RowList& rows, const EditorState& editor, int column, int row, bool on) {
    if (column < 0 || column >= ColumnCount - 1 || !IsProgramRow(rows, editor, row)) return;
    FieldList fields = SplitFields(GetCell(rows, column, row), '@');
    if (fields.size() < 2) return;
    fields[1] = std::string(on ? VerticalLinkField : NoLink);
    SetCell(rows, column, row, JoinFields(fields, '@'));
}

void DeleteElement(RowList& rows, const EditorState& editor, int column, int row) {
    if (!IsProgramRow(rows, editor, row)) return;
    SetCell(rows, column, row, std::string(EmptyCell));
}

void AutoLine(RowList& rows, const EditorState& editor, int row) {
    if (!IsProgramRow(rows, editor, row)) return;
    const std::string wire = MakeCell(KindHLine, {});
    for (int column = 0; column < ColumnCount; ++column) {
        const FieldList fields = SplitFields(GetCell(rows, column, row), '@');
        if (!fields.empty() && fields[0] == "0") SetCell(rows, column, row, wire);
    }
}

void MoveOrCopyCell(RowList& rows, const EditorState& editor, int sourceCol, int sourceRow,
                    int targetCol, int targetRow, bool move) {
    // The pick remembers only a place; after a delete or a load it may no longer be a program row.
    if (!IsProgramRow(rows, editor, targetRow) || targetCol < 0 || targetCol >= ColumnCount ||
        !IsProgramRow(rows, editor, sourceRow))
        return;
    const std::string text = GetCell(rows, sourceCol, sourceRow);
    if (move) SetCell(rows, sourceCol, sourceRow, std::string(EmptyCell));
    SetCell(rows, targetCol, targetRow, text);
    SetVerticalLink(rows, editor, targetCol, targetRow, false);
}

bool ApplyPick(RowList& rows, EditorState& editor, const PressState& press) {
    const bool onlyLeft = press.left && !press.right && !press.middle && !press.doubleClick;
    const bool shiftOnly = press.shift && !press.alt && !press.ctrl;
    const bool altOnly = press.alt && !press.shift && !press.ctrl;
    const bool ctrlOnly = press.ctrl && !press.shift && !press.alt;

    if (onlyLeft && shiftOnly) {
        if (editor.CursorRow != editor.EndLine) {
            editor.PickActive = true;
            editor.PickCol = editor.CursorCol;
            editor.PickRow = editor.CursorRow;
        }
        return editor.PickActive;
    }
    if (onlyLeft && altOnly) {
        if (editor.PickActive) {
            editor.PickActive = false;
            MoveOrCopyCell(rows, editor, editor.PickCol, editor.PickRow, editor.CursorCol,
                           editor.CursorRow, true);
        }
        return false;
    }
    if (onlyLeft && ctrlOnly) {
        if (editor.PickActive && !IsProgramRow(rows, editor, editor.PickRow))
            editor.PickActive = false;
        if (editor.PickActive)
            MoveOrCopyCell(rows, editor, editor.PickCol, editor.PickRow, editor.CursorCol,
                           editor.CursorRow, false);
        return editor.PickActive;
    }
    editor.PickActive = false;
    return false;
}

} // namespace torvale
