// A rectangle of cells for the clipboard: its row text (the program file's cell encoding) and a
// plain text to read.
#pragma once

#include "document/Ladder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// Columns col .. col + cols - 1 of rows row .. row + rows - 1.
struct CellRect {
    int col = 0, row = 0, cols = 1, rows = 1;
};

// The rectangle two corners span, in either order.
CellRect SpanOf(int col1, int row1, int col2, int row2);

// Cell texts, one list a row, every row as wide as the first.
using CellBlock = std::vector<std::vector<std::string>>;

// The cells of the rectangle that lie in the program rows (none of the END row).
CellBlock CopyBlock(const RowList& rows, const EditorState& editor, CellRect rect);

// One row a line, the cells joined by ';' as the program file keeps them.
std::string BlockRowText(const CellBlock& block);

// The block a row text holds, or nothing when it is not one (a line breaks
// the cell encoding, or the lines differ in width).
std::optional<CellBlock> ParseBlockRowText(std::string_view text);

// What the cells say, for a mail: "X0  -  (Y0)", one line a row, blanks between cells.
std::string BlockPlainText(const CellBlock& block);

} // namespace torvale
