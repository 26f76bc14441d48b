// The compiler's two cell queries over a list of rows: kind K(r, c) and link V(r, c).
#pragma once

#include "document/Cell.h"

namespace torvale {

class CellGrid {
public:
    CellGrid(const RowList& rows, int rowCount) : rows_(rows), rowCount_(rowCount) {}

    int RowCount() const { return rowCount_; }

    // -1 for a row outside 0 to rowCount - 1. A column beyond 11 reads as an
    // empty cell without a link, so a link in column 11 has an empty right neighbour.
    int K(int row, int column) const;
    bool V(int row, int column) const;

    std::string Cell(int row, int column) const;
    std::string Operand(int row, int column, int n) const;

private:
    bool Inside(int row, int column) const {
        return row >= 0 && row < rowCount_ && row < static_cast<int>(rows_.size()) && column >= 0 &&
               column < ColumnCount;
    }

    const RowList& rows_;
    int rowCount_;
};

} // namespace torvale
