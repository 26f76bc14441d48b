// Which rows a paint draws: the rows in sight, widened to whole rungs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace torvale {

// A RungTable entry "first.last" as its two rows; false for a malformed entry.
bool ParseRungEntry(const std::string& entry, int& first, int& last);

// First and last row to paint on a surface of height H inside a scroll box of
// height S scrolled to P, for n program rows. Every rung that can be seen at
// all is painted whole; last never passes n - 1 (last < first: nothing).
std::pair<int, int> VisibleRows(int H, int S, int P, int n, const std::vector<std::string>& rungTable);

} // namespace torvale
