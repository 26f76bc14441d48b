// The mark of a forced device: a magenta "F" on the corner of every contact and coil
// that names it, so no force goes unseen; the lamp shows the value it is forced to.
#pragma once

#include "document/Ladder.h"
#include "link/DebugFrames.h"
#include "view/Canvas.h"

#include <vector>

namespace torvale {

inline constexpr QRgb ForceMarkColour = 0xFFFF00FF;

// Rows first to last; drawn after every cell, so no power probe ever reads a mark.
void PaintForceMarks(Canvas& canvas, const RowList& rows, int first, int last,
                     const std::vector<ForceEntry>& forces);

} // namespace torvale
