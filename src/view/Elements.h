// The ladder's elements, each drawn from its cell origin with the exact geometry of the view.
#pragma once

#include "view/Canvas.h"

#include <QString>

namespace torvale {

inline constexpr QRgb Blue = 0xFF0000FF;
inline constexpr QRgb Red = 0xFFFF0000;
inline constexpr QRgb StepGreen = 0xFF008000;
inline constexpr QRgb White = 0xFFFFFFFF;

// Origin of the cell in column c, row r: (25 + 51c, 41r).
int CellX(int column);
int CellY(int row);

void DrawHLine(Canvas& canvas, int column, int row);
void DrawInv(Canvas& canvas, int column, int row);
void DrawVLink(Canvas& canvas, int column, int row);
// kind 4 to 7: normally open, normally closed, rising edge, falling edge.
void DrawContact(Canvas& canvas, int kind, int column, int row, const QString& operand);
// kind 10 to 15: "=", ">", "<", "<>", "<=", ">=".
void DrawCompare(Canvas& canvas, int kind, int column, int row, const QString& first,
                 const QString& second);
// label "OUT", "CT" or "END"; any other label draws nothing.
void DrawCoil(Canvas& canvas, int column, int row, const QString& label, const QString& operand,
              const QString& preset);
void DrawFuncCoil(Canvas& canvas, int column, int row, const QString& mnemonic,
                  const QString& operand);
void DrawWordBox(Canvas& canvas, int column, int row, const QString& mnemonic, const QString& a,
                 const QString& b, const QString& c);

} // namespace torvale
