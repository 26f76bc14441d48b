// The mark of a forced device: an orange "F" on the corner of every contact and coil
// that names it, so no force goes unseen; the lamp shows the value it is forced to.
#pragma once

#include "document/Ladder.h"
#include "link/DebugFrames.h"
#include "view/Canvas.h"

#include <vector>

namespace torvale {

// Orange: the cursor inverts what it covers, and inverted lime is magenta, so a
// magenta mark could not be told from a powered line under the cursor.
inline constexpr QRgb ForceMarkColour = 0xFFFF8000;

// Rows first to last; drawn after every cell, so no power probe ever reads a mark, and
// after the cursor, which would otherwise invert the mark under it.
void PaintForceMarks(Canvas& canvas, const RowList& rows, int first, int last,
                     const std::vector<ForceEntry>& forces);

} // namespace torvale
