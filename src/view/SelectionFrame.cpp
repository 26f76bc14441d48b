// The frame around the cells selected for the clipboard, drawn over the painted ladder.
#include "view/SelectionFrame.h"

#include "view/Elements.h"

namespace torvale {

void DrawSelectionFrame(Canvas& canvas, const CellRect& rect) {
    const int lastCol = rect.col + rect.cols - 1;
    const int left = CellX(rect.col), top = CellY(rect.row);
    const int right = lastCol == ColumnCount - 1 ? CellX(lastCol) + 101 : CellX(lastCol) + 50;
    const int bottom = CellY(rect.row + rect.rows - 1) + 40;
    canvas.SetPen(SelectionColour);
    for (int inset = 0; inset < 2; ++inset) {
        canvas.MoveTo(left + inset, top + inset);
        canvas.LineTo(right - 1 - inset, top + inset);
        canvas.LineTo(right - 1 - inset, bottom - 1 - inset);
        canvas.LineTo(left + inset, bottom - 1 - inset);
        canvas.LineTo(left + inset, top + inset);
    }
}

} // namespace torvale
