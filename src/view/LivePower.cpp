// The lime parts of the live display: lamps and power lines, traced by reading back the surface.
#include "view/LivePower.h"

#include "document/Cell.h"
#include "view/Elements.h"

#include <QFontMetrics>

namespace torvale {
namespace {

bool IsLime(const Canvas& canvas, int x, int y) {
    return canvas.Pixel(x, y) == Lime;
}

// Contacts and coils look at the left neighbour's upper line, then at their
// own first pixel of the lower line; the second is read only when needed.
bool PowerAtContact(const Canvas& canvas, int column, int X, int Y) {
    return column == 0 || IsLime(canvas, X - 2, Y + 21) || IsLime(canvas, X, Y + 23);
}

// Wires, INV, compares and word boxes look at the left neighbour's lower line first.
bool PowerAtWire(const Canvas& canvas, int column, int X, int Y) {
    return column == 0 || IsLime(canvas, X - 2, Y + 23) || IsLime(canvas, X - 2, Y + 21);
}

// The pair of power lines beside the wire, from x0 up to, not including, x1.
void PowerLines(Canvas& canvas, int x0, int x1, int Y) {
    canvas.SetPen(Lime);
    canvas.Line(x0, Y + 21, x1, Y + 21);
    canvas.Line(x0, Y + 23, x1, Y + 23);
}

// Both ends of both ranges included; with keepBlue the symbol's strokes show through.
void Lamp(Canvas& canvas, int x0, int x1, int y0, int y1, bool keepBlue = false) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!keepBlue || canvas.Pixel(x, y) != Blue) canvas.SetPixel(x, y, Lime);
}

// Function coils and word boxes: power in, a lamp lampLeft to the right of the cell's
// edge, and power on from the box's right side.
void PowerThroughBox(Canvas& canvas, int X, int Y, int lampLeft) {
    PowerLines(canvas, X, X + 7, Y);
    Lamp(canvas, X + lampLeft, X + lampLeft + 8, Y + 16, Y + 27);
    PowerLines(canvas, X + 95, X + 102, Y);
}

} // namespace

void LiveHLine(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    if (PowerAtWire(canvas, column, X, Y)) PowerLines(canvas, X, X + 52, Y);
}

void LiveInv(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    canvas.SetPen(Lime);
    if (PowerAtWire(canvas, column, X, Y)) {
        canvas.Line(X, Y + 21, X + 26, Y + 21);
        canvas.Line(X, Y + 23, X + 24, Y + 23);
    } else {
        canvas.Line(X + 27, Y + 21, X + 52, Y + 21);
        canvas.Line(X + 25, Y + 23, X + 52, Y + 23);
    }
}

void LiveVLink(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    if (!IsLime(canvas, X + 49, Y - 20) && !IsLime(canvas, X + 49, Y + 23)) return;
    canvas.SetPen(Lime);
    canvas.Line(X + 49, Y - 18, X + 49, Y + 23);
    canvas.Line(X + 51, Y - 18, X + 51, Y + 23);
}

void LiveContact(Canvas& canvas, int kind, int column, int row, bool deviceOn) {
    const int X = CellX(column), Y = CellY(row);
    const bool power = PowerAtContact(canvas, column, X, Y);
    // A normally closed contact conducts while its device is off.
    const bool closed = kind == KindContactNC ? !deviceOn : deviceOn;
    if (power) PowerLines(canvas, X, X + 20, Y);
    if (closed) Lamp(canvas, X + 21, X + 29, Y + 16, Y + 27, kind != KindContactNO);
    if (closed && power) PowerLines(canvas, X + 31, X + 52, Y);
}

void LiveCompare(Canvas& canvas, int column, int row, bool holds) {
    const int X = CellX(column), Y = CellY(row);
    const bool power = PowerAtWire(canvas, column, X, Y);
    if (power) PowerLines(canvas, X, X + 15, Y);
    // Only a controller of ours tells the registers; then a compare that holds
    // closes like a contact, its symbol showing through the lamp.
    if (!holds) return;
    for (int y = Y + 16; y <= Y + 27; ++y)
        for (int x = X + 16; x <= X + 34; ++x)
            if (canvas.Pixel(x, y) == White) canvas.SetPixel(x, y, Lime);
    if (power) PowerLines(canvas, X + 36, X + 52, Y);
}

void LiveCoil(Canvas& canvas, int column, int row, const QString& label) {
    const int X = CellX(column), Y = CellY(row);
    if (!PowerAtContact(canvas, column, X, Y)) return;
    if (label == "OUT") {
        PowerLines(canvas, X, X + 68, Y);
        Lamp(canvas, X + 72, X + 80, Y + 18, Y + 26);
        PowerLines(canvas, X + 85, X + 102, Y);
    } else if (label == "CT") {
        PowerLines(canvas, X, X + 7, Y);
        Lamp(canvas, X + 45, X + 53, Y + 16, Y + 27);
        PowerLines(canvas, X + 97, X + 102, Y);
    }
}

void LiveFuncCoil(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    if (PowerAtContact(canvas, column, X, Y)) PowerThroughBox(canvas, X, Y, 51);
}

void LiveWordBox(Canvas& canvas, int column, int row) {
    const int X = CellX(column), Y = CellY(row);
    if (PowerAtWire(canvas, column, X, Y)) PowerThroughBox(canvas, X, Y, 45);
}

void LiveWordBoxValues(Canvas& canvas, int column, int row,
                       const std::vector<std::string>& operands, const LiveValues& values) {
    const int X = CellX(column), Y = CellY(row);
    const bool threeOperands = operands.size() > 3 && operands[3] != "0";
    const int rows[2][3] = {{Y + 8, Y + 23, 0}, {Y + 4, Y + 16, Y + 28}};
    const QRect box(X + 8, Y, 86, 41); // inside the box's right side
    const QFontMetrics metrics(LadderFont());
    for (int i = 0; i < (threeOperands ? 3 : 2); ++i) {
        const std::string& operand = operands.size() > std::size_t(i + 1) ? operands[i + 1] : "";
        if (operand.empty() || operand[0] != 'D') continue;
        const auto value = OperandValue(operand, values);
        if (!value) continue;
        const QString text = QString::number(*value);
        const int x = X + 55 + metrics.horizontalAdvance(QString::fromLatin1(operand.c_str())) + 3;
        canvas.TextOut(x, rows[threeOperands][i], text, LiveValueColour, false, White, box);
    }
}

} // namespace torvale
