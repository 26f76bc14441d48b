// The ladder's elements, each drawn from its cell origin with the exact geometry of the view.
#include "view/Elements.h"

#include "document/Cell.h"
#include "document/Ladder.h"

namespace torvale {
namespace {

// Texts stay inside the cell they belong to; output elements span two cells.
QRect CellBox(int x, int y, int width) {
    return QRect(x, y, width, RowPitch);
}

void Text(Canvas& canvas, int x, int y, const QString& text, const QRect& box) {
    canvas.TextOut(x, y, text, Red, false, White, box);
}

void ContactBody(Canvas& canvas, int X, int Y, int leftBar, int rightBar) {
    canvas.SetPen(Blue);
    canvas.Line(X, Y + 22, X + leftBar, Y + 22);
    canvas.Line(X + rightBar, Y + 22, X + 51, Y + 22);
    canvas.Line(X + leftBar, Y + 15, X + leftBar, Y + 29);
    canvas.Line(X + rightBar, Y + 15, X + rightBar, Y + 29);
}

void BoxBody(Canvas& canvas, int X, int Y) {
    canvas.SetPen(Blue);
    canvas.Line(X, Y + 22, X + 7, Y + 22);
    canvas.Line(X + 94, Y + 22, X + 102, Y + 22);
    canvas.MoveTo(X + 7, Y + 8);
    canvas.LineTo(X + 7, Y + 36);
    canvas.LineTo(X + 12, Y + 36);
    canvas.Line(X + 7, Y + 8, X + 12, Y + 8);
    canvas.MoveTo(X + 94, Y + 8);
    canvas.LineTo(X + 94, Y + 36);
    canvas.LineTo(X + 89, Y + 36);
    canvas.Line(X + 94, Y + 8, X + 89, Y + 8);
}

// One arc column: pixels y0..y1 inclusive, or the two single pixels y0 and y1.
void ArcColumn(Canvas& canvas, int x, int Y, int offset) {
    static const struct {
        int top, bottom;
        bool solid;
    } columns[] = {
        {19, 25, true}, {18, 26, true}, {17, 27, false}, {16, 28, false}, {15, 29, false}};
    const auto& c = columns[offset];
    if (c.solid) {
        for (int y = c.top; y <= c.bottom; ++y)
            canvas.SetPixel(x, Y + y, Blue);
    } else {
        canvas.SetPixel(x, Y + c.top, Blue);
        canvas.SetPixel(x, Y + c.bottom, Blue);
    }
}

} // namespace

int CellX(int column) {
    return GridLeft + 1 + column * ColumnPitch;
}
int CellY(int row) {
    return row * RowPitch;
}

void DrawHLine(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    canvas.SetPen(Blue);
    canvas.Line(X, Y + 22, X + 51, Y + 22);
}

void DrawInv(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    canvas.SetPen(Blue);
    canvas.Line(X, Y + 22, X + 51, Y + 22);
    canvas.Line(X + 19, Y + 28, X + 31, Y + 16);
}

void DrawVLink(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    canvas.SetPen(Blue);
    canvas.Line(X + 50, Y - 19, X + 50, Y + 22);
}

void DrawContact(Canvas& canvas, int kind, int column, int row, const QString& operand) {
    const int X = CellX(column), Y = CellY(row);
    ContactBody(canvas, X, Y, 20, 30);
    switch (kind) {
    case KindContactNC:
        canvas.Line(X + 20, Y + 27, X + 30, Y + 17);
        break;
    case KindContactRise:
        canvas.MoveTo(X + 25, Y + 27);
        canvas.LineTo(X + 25, Y + 17);
        canvas.LineTo(X + 22, Y + 20);
        canvas.Line(X + 25, Y + 17, X + 28, Y + 20);
        break;
    case KindContactFall:
        canvas.MoveTo(X + 25, Y + 16);
        canvas.LineTo(X + 25, Y + 27);
        canvas.LineTo(X + 22, Y + 24);
        canvas.Line(X + 25, Y + 27, X + 28, Y + 24);
        break;
    default:
        break;
    }
    Text(canvas, X + 13, Y + 2, operand, CellBox(X, Y, ColumnPitch));
}

void DrawCompare(Canvas& canvas, int kind, int column, int row, const QString& first,
                 const QString& second) {
    static const struct {
        const char* symbol;
        int d;
    } relations[] = {{"=", 22}, {">", 24}, {"<", 23}, {"<>", 20}, {"<=", 20}, {">=", 20}};
    if (kind < KindCmpEq || kind > KindCmpGe) return;
    const int X = CellX(column), Y = CellY(row);
    ContactBody(canvas, X, Y, 15, 35);
    const QRect box = CellBox(X, Y, ColumnPitch);
    Text(canvas, X + 13, Y + 2, first, box);
    Text(canvas, X + 13, Y + 28, second, box);
    const auto& relation = relations[kind - KindCmpEq];
    Text(canvas, X + relation.d, Y + 15, relation.symbol, box);
}

void DrawCoil(Canvas& canvas, int column, int row, const QString& label, const QString& operand,
              const QString& preset) {
    const int X = CellX(column), Y = CellY(row);
    int L, R;
    if (label == "OUT") {
        L = X + 68;
        R = X + 84;
    } else if (label == "CT") {
        L = X + 5;
        R = X + 97;
    } else if (label == "END") {
        L = X + 58;
        R = X + 94;
    } else {
        return;
    }
    canvas.SetPen(Blue);
    canvas.Line(X, Y + 22, L, Y + 22);
    canvas.Line(R, Y + 22, X + 102, Y + 22);
    for (int offset = 0; offset <= 4; ++offset) {
        ArcColumn(canvas, L + offset, Y, offset);
        ArcColumn(canvas, R - offset, Y, offset);
    }
    const QRect box = CellBox(X, Y, 2 * ColumnPitch);
    if (label == "OUT") {
        Text(canvas, X + 64, Y + 2, operand, box);
    } else if (label == "CT") {
        Text(canvas, X + 13, Y + 16, operand, box);
        Text(canvas, X + 55, Y + 16, preset, box);
    } else {
        Text(canvas, X + 67, Y + 16, "End", box);
    }
}

void DrawFuncCoil(Canvas& canvas, int column, int row, const QString& mnemonic,
                  const QString& operand) {
    const int X = CellX(column), Y = CellY(row);
    BoxBody(canvas, X, Y);
    const QRect box = CellBox(X, Y, 2 * ColumnPitch);
    Text(canvas, X + 64, Y + 16, operand, box);
    Text(canvas, X + 15, Y + 16, mnemonic, box);
}

void DrawWordBox(Canvas& canvas, int column, int row, const QString& mnemonic, const QString& a,
                 const QString& b, const QString& c) {
    const int X = CellX(column), Y = CellY(row);
    BoxBody(canvas, X, Y);
    const QRect box = CellBox(X, Y, 2 * ColumnPitch);
    Text(canvas, X + 13, Y + 16, mnemonic, box);
    if (c == "0") {
        Text(canvas, X + 55, Y + 8, a, box);
        Text(canvas, X + 55, Y + 23, b, box);
    } else {
        Text(canvas, X + 55, Y + 4, a, box);
        Text(canvas, X + 55, Y + 16, b, box);
        Text(canvas, X + 55, Y + 28, c, box);
    }
}

} // namespace torvale
