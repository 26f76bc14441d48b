// The compiler's two cell queries over a list of rows: kind K(r, c) and link V(r, c).
#pragma once

#include "document/Cell.h"

#include <array>

namespace torvale {

// The rows are taken apart once, when the grid is made; every step of a
// build queries the same cells many times.
class CellGrid {
public:
    CellGrid(const RowList& rows, int rowCount);

    int RowCount() const { return rowCount_; }

    // -1 for a row outside 0 to rowCount - 1. A column beyond 11 reads as an
    // empty cell without a link, so a link in column 11 has an empty right neighbour.
    int K(int row, int column) const;
    bool V(int row, int column) const;

    const std::string& Cell(int row, int column) const;
    // The empty text when the cell has no slot n.
    const std::string& Operand(int row, int column, int n) const;

private:
    struct ParsedCell {
        std::string text;
        int kind = KindEmpty;
        bool link = false;
        std::vector<std::string> operands;
    };
    using ParsedRow = std::array<ParsedCell, ColumnCount>;

    const ParsedCell* At(int row, int column) const;

    std::vector<ParsedRow> cells_;
    int rowCount_;
};

} // namespace torvale
