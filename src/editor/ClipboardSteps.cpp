// Cut and paste of cell blocks as undo steps: the rules of where a block may go.
#include "editor/ClipboardSteps.h"

#include "document/SplitFields.h"
#include "editor/EditSteps.h"

#include <numeric>

namespace torvale {
namespace {

int Width(const CellBlock& block) {
    return block.empty() ? 0 : static_cast<int>(block[0].size());
}

std::string SpanName(const char* what, int col, int row, int cols, int rows) {
    return std::string(what) + " " + CellPlaceText(col, row) + " to " +
           CellPlaceText(col + cols - 1, row + rows - 1);
}

} // namespace

std::optional<std::string> PasteFault(const CellBlock& block, const EditorState& editor) {
    if (block.empty()) return "The clipboard holds no cells.";
    if (editor.CursorCol + Width(block) > ColumnCount)
        return "The block is " + std::to_string(Width(block)) + " columns wide: from column " +
               std::to_string(editor.CursorCol) + " it does not fit the 12 columns.";
    return std::nullopt;
}

int OccupiedCellsUnder(const RowList& rows, const EditorState& editor, const CellBlock& block) {
    int occupied = 0;
    for (int r = 0; r < static_cast<int>(block.size()); ++r)
        for (int c = 0; c < Width(block); ++c)
            if (KindAt(rows, editor, editor.CursorRow + r, editor.CursorCol + c) > KindEmpty ||
                HasVerticalLink(GetCell(rows, editor.CursorCol + c, editor.CursorRow + r)))
                ++occupied;
    return occupied;
}

std::optional<Change> PasteBlockStep(RowList& rows, EditorState& editor, const CellBlock& block) {
    if (PasteFault(block, editor)) return std::nullopt;
    const int top = editor.CursorRow, height = static_cast<int>(block.size());
    const int size = static_cast<int>(rows.size());
    RowHunk hunk{top, {}, {}};
    for (int r = top; r < std::min(top + height, size); ++r)
        hunk.before.push_back(rows[r]);
    for (int r = 0; r < height; ++r) {
        FieldList cells = SplitFields(top + r < size ? rows[top + r] : EmptyRow(), ';');
        cells.resize(ColumnCount, std::string(EmptyCell));
        for (int c = 0; c < Width(block); ++c)
            cells[editor.CursorCol + c] = block[r][c];
        hunk.after.push_back(JoinFields(cells, ';'));
    }
    if (hunk.before == hunk.after) return std::nullopt;
    Change change;
    change.name = SpanName("Paste", editor.CursorCol, top, Width(block), height);
    change.cursorBefore = change.cursorAfter = {editor.CursorCol, top};
    change.rows.push_back(std::move(hunk));
    ApplyRowHunks(rows, editor, change, false);
    return change;
}

std::optional<Change> CutRectStep(RowList& rows, EditorState& editor, CellRect rect) {
    std::vector<int> touched(static_cast<std::size_t>(std::max(rect.rows, 0)));
    std::iota(touched.begin(), touched.end(), rect.row);
    return RecordRows(rows, editor, touched,
                      SpanName("Cut", rect.col, rect.row, rect.cols, rect.rows), [&] {
                          for (int r = rect.row; r < rect.row + rect.rows; ++r)
                              for (int c = rect.col; c < rect.col + rect.cols; ++c)
                                  DeleteElement(rows, editor, c, r);
                      });
}

} // namespace torvale
