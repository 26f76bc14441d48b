// The structure checks a build runs before it cuts the ladder into rungs.
#pragma once

#include "compiler/CellGrid.h"

#include <optional>
#include <string>

namespace torvale {

// Each scans the ladder row by row from row 0 and gives its first error line,
// "Error:#" code ".(" column "-" row ")", or nothing.
std::optional<std::string> CheckLinkJunctions(const CellGrid& grid); // codes 1, 2
std::optional<std::string> CheckLinkEnds(const CellGrid& grid);      // codes 3.1, 3.2, 7, 5
std::optional<std::string> CheckRowGaps(const CellGrid& grid);       // codes 6.4, 6.3, 6.2

std::string ErrorLine(const std::string& code, int column, int row);

} // namespace torvale
