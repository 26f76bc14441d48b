// PaintLadder: the frame, the visible cells and the cursor, drawn into the surface image.
#include "view/PaintLadder.h"

#include "document/Integer.h"
#include "document/SplitFields.h"
#include "view/Elements.h"
#include "view/ForceMarks.h"
#include "view/LivePower.h"
#include "view/VisibleRows.h"

#include <algorithm>
#include <tuple>

namespace torvale {
namespace {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text);
}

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
    // Marks and step numbers outside the band would paint nothing: a stripe of a
    // long ladder skips them.
    const int bandTop = canvas.BandTop(), bandBottom = canvas.BandBottom();
    const int lastMark = std::min(H / RowPitch, std::max(bandBottom - 22, 0) / RowPitch + 1);
    for (int v = std::max(bandTop - 22, 0) / RowPitch; v <= lastMark; ++v)
        canvas.Line(2, RowPitch * v + 22, 20, RowPitch * v + 22);

    for (std::size_t i = 0; i < scene.rungTable.size() && i < scene.rungSteps.size(); ++i) {
        int first, last;
        if (!ParseRungEntry(scene.rungTable[i], first, last)) continue;
        const int textTop = RowPitch * first + 15; // a step number is less than a row high
        if (textTop >= bandBottom || textTop + RowPitch <= bandTop) continue;
        if (first != last || KindAt(scene.rows, scene.editor, first, 0) != KindEmpty)
            // Over the margin mark, kept clear of the left rail.
            canvas.TextOut(2, RowPitch * first + 15, QString::number(scene.rungSteps[i]), StepGreen,
                           true, White, QRect(0, 0, GridLeft - 1, H));
    }

    scene.editor.EndLine = H / RowPitch - 1;
    const int endY = RowPitch * scene.editor.EndLine + 22;
    canvas.SetPen(Blue);
    canvas.Line(GridLeft + 1, endY, GridLeft + 1 + (ColumnCount - 1) * ColumnPitch, endY);
    DrawCoil(canvas, ColumnCount - 1, scene.editor.EndLine, "END", "", "");
}

void PaintCell(Canvas& canvas, const std::string& cellText, int column, int row,
               const MonitorImage* monitor, const LiveValues* values) {
    const FieldList fields = SplitFields(cellText, '@');
    if (fields.size() < 3) return;
    FieldList op = SplitFields(fields[2], '&');
    op.resize(std::max<std::size_t>(op.size(), OperandSlotCount));
    const QString op0 = Latin1(op[0]), op1 = Latin1(op[1]), op2 = Latin1(op[2]),
                  op3 = Latin1(op[3]);
    const bool live = monitor != nullptr;
    // A kind that is no number draws nothing but its link, as an unknown kind does.
    const int kind = TryStrToInt(fields[0]).value_or(-1);
    switch (FamilyOf(kind)) {
    case ElementFamily::Wire:
        DrawHLine(canvas, column, row);
        if (live) LiveHLine(canvas, column, row);
        break;
    case ElementFamily::Inv:
        DrawInv(canvas, column, row);
        if (live) LiveInv(canvas, column, row);
        break;
    case ElementFamily::Contact:
        DrawContact(canvas, kind, column, row, op0);
        if (live) LiveContact(canvas, kind, column, row, DeviceOn(*monitor, op[0]));
        break;
    case ElementFamily::OutCoil: {
        const bool timerOrCounter = ContainsCT(op[0]);
        const QString label = timerOrCounter ? "CT" : "OUT";
        // The coil's blue wires and arcs cover its lime where they meet.
        if (live) LiveCoil(canvas, column, row, label);
        DrawCoil(canvas, column, row, label, op0, timerOrCounter ? op1 : QString());
        break;
    }
    case ElementFamily::FuncCoil:
        DrawFuncCoil(canvas, column, row, op0, op1);
        if (live) LiveFuncCoil(canvas, column, row);
        break;
    case ElementFamily::Compare:
        DrawCompare(canvas, kind, column, row, op0, op1);
        if (live)
            LiveCompare(canvas, column, row,
                        values && CompareHolds(kind, op[0], op[1], *values).value_or(false));
        break;
    case ElementFamily::WordBox:
        DrawWordBox(canvas, column, row, op0, op1, op2, op3);
        if (live) LiveWordBox(canvas, column, row);
        if (live && values) LiveWordBoxValues(canvas, column, row, op, *values);
        break;
    case ElementFamily::None:
        break;
    }
    if (HasVerticalLink(cellText)) {
        DrawVLink(canvas, column, row);
        if (live) LiveVLink(canvas, column, row);
    }
}

std::pair<int, int> RowsToPaint(const LadderScene& scene, int H) {
    const int n = static_cast<int>(scene.rows.size());
    const int S = scene.scrollHeight > 0 ? scene.scrollHeight : H + 1;
    auto [first, last] = VisibleRows(H, S, scene.scrollPos, n, scene.rungTable);
    first = std::max(first, 0);
    if (scene.monitor) std::tie(first, last) = LinkedRowSpan(scene.rows, first, last);
    return {first, last};
}

std::pair<int, int> BandToPaint(const LadderScene& scene, int H, int exposedTop,
                                int exposedBottom) {
    const auto [first, last] = RowsToPaint(scene, H);
    const int P = scene.scrollPos, S = scene.scrollHeight;
    int top = std::min(exposedTop, P), bottom = std::max(exposedBottom, P + S);
    if (first <= last) {
        top = std::min(top, first * RowPitch);
        bottom = std::max(bottom, (last + 1) * RowPitch);
    }
    top = std::clamp(top, 0, H);
    return {top, std::clamp(bottom, top, H)};
}

void PaintCells(Canvas& canvas, const LadderScene& scene) {
    const auto [first, last] = RowsToPaint(scene, canvas.Height());
    PaintCellRows(canvas, scene, first, last);
    DrawCursor(canvas, scene.editor, scene.editor.CursorCol, scene.editor.CursorRow);
    if (scene.monitor && scene.forces && !scene.forces->empty())
        PaintForceMarks(canvas, scene.rows, first, last, *scene.forces);
}

void PaintCellRows(Canvas& canvas, const LadderScene& scene, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(scene.rows.size()) - 1);
    std::vector<FieldList> cells;
    for (int r = first; r <= last; ++r)
        cells.push_back(SplitFields(scene.rows[r], ';'));
    auto paint = [&](int c, int r) {
        const FieldList& row = cells[r - first];
        if (c < static_cast<int>(row.size()))
            PaintCell(canvas, row[c], c, r, scene.monitor, scene.values);
    };
    if (!scene.monitor) {
        for (int r = first; r <= last; ++r)
            for (int c = 0; c < static_cast<int>(cells[r - first].size()); ++c)
                paint(c, r);
    } else {
        // Power is traced by reading back what was drawn before: each column
        // top-down carries it down and to the right, then bottom-up carries it
        // up through chains of vertical links, before the next column starts.
        for (int c = 0; c < ColumnCount; ++c) {
            for (int r = first; r <= last; ++r)
                paint(c, r);
            for (int r = last; r >= first; --r)
                paint(c, r);
        }
    }
}

void DrawCursor(Canvas& canvas, const EditorState& editor, int column, int row) {
    if (row > editor.EndLine) return;
    const int X = CellX(column), Y = CellY(row);
    const int right = column == ColumnCount - 1 ? X + 101 : X + 50;
    canvas.InvertRect(X, Y, right, Y + 40);
}

} // namespace torvale
