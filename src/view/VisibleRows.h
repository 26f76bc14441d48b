// Which rows a paint draws: the rows in sight, widened to whole rungs.
#pragma once

#include "compiler/BuildState.h"

#include <string>
#include <utility>
#include <vector>

namespace torvale {

// First and last row to paint on a surface of height H inside a scroll box of
// height S scrolled to P, for n program rows. Every rung that can be seen at
// all is painted whole; last never passes n - 1 (last < first: nothing).
std::pair<int, int> VisibleRows(int H, int S, int P, int n, const std::vector<std::string>& rungTable);

} // namespace torvale
