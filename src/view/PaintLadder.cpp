// PaintLadder: the frame, the visible cells and the cursor, drawn into the surface image.
#include "view/PaintLadder.h"

#include "document/Integer.h"
#include "document/SplitFields.h"
#include "view/Elements.h"
#include "view/VisibleRows.h"

namespace torvale {
namespace {

QString Latin1(const std::string& text) { return QString::fromLatin1(text); }

} // namespace

void PaintLadder(Canvas& canvas, LadderScene& scene) {
    PaintFrame(canvas, scene, canvas.Height());
    PaintCells(canvas, scene);
}

void PaintFrame(Canvas& canvas, LadderScene& scene, int H) {
    canvas.SetPen(Blue);
    canvas.Line(GridLeft - 1, 0, GridLeft - 1, H);
    canvas.Line(GridLeft, 0, GridLeft, H);
    const int rightRail = GridLeft + (ColumnCount + 1) * ColumnPitch + 1;
    canvas.Line(rightRail, 0, rightRail, H);
    canvas.Line(rightRail + 1, 0, rightRail + 1, H);
    for (int v = 0; v <= H / RowPitch; ++v)
        canvas.Line(2, RowPitch * v + 22, 20, RowPitch * v + 22);

    for (std::size_t i = 0; i < scene.rungTable.size() && i < scene.rungSteps.size(); ++i) {
        int first, last;
        if (!ParseRungEntry(scene.rungTable[i], first, last))
            continue;
        if (first != last || KindAt(scene.rows, scene.editor, first, 0) != KindEmpty)
            // Over the margin mark, kept clear of the left rail.
            canvas.TextOut(2, RowPitch * first + 15, QString::number(scene.rungSteps[i]),
                           StepGreen, true, White, QRect(0, 0, GridLeft - 1, H));
    }

    scene.editor.EndLine = H / RowPitch - 1;
    const int endY = RowPitch * scene.editor.EndLine + 22;
    canvas.SetPen(Blue);
    canvas.Line(GridLeft + 1, endY, GridLeft + 1 + (ColumnCount - 1) * ColumnPitch, endY);
    DrawCoil(canvas, ColumnCount - 1, scene.editor.EndLine, "END", "", "");
}

void PaintCell(Canvas& canvas, const std::string& cellText, int column, int row) {
    const FieldList fields = SplitFields(cellText, '@');
    if (fields.size() < 3)
        return;
    FieldList op = SplitFields(fields[2], '&');
    op.resize(std::max<std::size_t>(op.size(), OperandSlotCount));
    const QString op0 = Latin1(op[0]), op1 = Latin1(op[1]), op2 = Latin1(op[2]),
                  op3 = Latin1(op[3]);
    // A kind that is no number draws nothing but its link, as an unknown kind does.
    const int kind = TryStrToInt(fields[0]).value_or(-1);
    switch (FamilyOf(kind)) {
    case ElementFamily::Wire: DrawHLine(canvas, column, row); break;
    case ElementFamily::Inv: DrawInv(canvas, column, row); break;
    case ElementFamily::Contact: DrawContact(canvas, kind, column, row, op0); break;
    case ElementFamily::OutCoil:
        if (ContainsCT(op[0]))
            DrawCoil(canvas, column, row, "CT", op0, op1);
        else
            DrawCoil(canvas, column, row, "OUT", op0, "");
        break;
    case ElementFamily::FuncCoil: DrawFuncCoil(canvas, column, row, op0, op1); break;
    case ElementFamily::Compare: DrawCompare(canvas, kind, column, row, op0, op1); break;
    case ElementFamily::WordBox: DrawWordBox(canvas, column, row, op0, op1, op2, op3); break;
    case ElementFamily::None: break;
    }
    if (HasVerticalLink(cellText))
        DrawVLink(canvas, column, row);
}

void PaintCells(Canvas& canvas, const LadderScene& scene) {
    const int H = canvas.Height();
    const int n = static_cast<int>(scene.rows.size());
    const int S = scene.scrollHeight > 0 ? scene.scrollHeight : H + 1;
    const auto [first, last] = VisibleRows(H, S, scene.scrollPos, n, scene.rungTable);
    for (int r = std::max(first, 0); r <= last; ++r) {
        const FieldList cells = SplitFields(scene.rows[r], ';');
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            PaintCell(canvas, cells[c], c, r);
    }
    DrawCursor(canvas, scene.editor, scene.editor.CursorCol, scene.editor.CursorRow);
}

void DrawCursor(Canvas& canvas, const EditorState& editor, int column, int row) {
    if (row > editor.EndLine)
        return;
    const int X = CellX(column), Y = CellY(row);
    const int right = column == ColumnCount - 1 ? X + 101 : X + 50;
    canvas.InvertRect(X, Y, right, Y + 40);
}

} // namespace torvale
