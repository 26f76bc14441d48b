// Which rows a paint draws: the rows in sight, widened to whole rungs.
#pragma once

#include "compiler/BuildState.h"
#include "document/Ladder.h"

#include <string>
#include <utility>
#include <vector>

namespace torvale {

// First and last row to paint on a surface of height H inside a scroll box of
// height S scrolled to P, for n program rows. Every rung that can be seen at
// all is painted whole; last never passes n - 1 (last < first: nothing).
std::pair<int, int> VisibleRows(int H, int S, int P, int n,
                                const std::vector<std::string>& rungTable);

// The live display reads back pixels across a row border only through the
// vertical links of the lower row, so rows first to last are widened over
// every row border a link crosses. Painted alone, the widened rows then look
// exactly as they do in a paint of the whole surface.
std::pair<int, int> LinkedRowSpan(const RowList& rows, int first, int last);

// True when any cell of the row carries a vertical link.
bool RowHasVerticalLink(const std::string& rowText);

} // namespace torvale
