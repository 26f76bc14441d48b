// Rung translation: every rung becomes instruction texts with markers in RawStream.
#pragma once

#include "compiler/BuildState.h"
#include "compiler/CellGrid.h"

#include <optional>
#include <string>
#include <vector>

namespace torvale {

// The instruction of one cell: an LD-form in column 0, an AND-form elsewhere;
// nothing for empty cells, lines and unknown kinds.
std::optional<std::string> EmitCell(const CellGrid& grid, int row, int column);

// The instructions of a row, columns 0 to 11 in order.
void EmitRow(const CellGrid& grid, int row, TextList& out);

// Appends every rung of the table to the stream. Gives the error line that
// stopped the translation (Error #8, or #9 for a drawing the translator
// cannot follow), after which the stream is incomplete.
std::optional<std::string> TranslateRungs(const CellGrid& ladder,
                                          const std::vector<std::string>& rungTable,
                                          TextList& rawStream);

} // namespace torvale
