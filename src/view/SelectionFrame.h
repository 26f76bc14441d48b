// The frame around the cells selected for the clipboard, drawn over the painted ladder.
#pragma once

#include "document/CellBlock.h"
#include "view/Canvas.h"

namespace torvale {

inline constexpr QRgb SelectionColour = 0xFF0078D7;

// Two pixels wide just inside the rectangle's cells, so it never covers a
// neighbour; the output column is as wide as the cursor shows it.
void DrawSelectionFrame(Canvas& canvas, const CellRect& rect);

} // namespace torvale
