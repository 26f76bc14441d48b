// The compiler's two cell queries over a list of rows: kind K(r, c) and link V(r, c).
#include "compiler/CellGrid.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

namespace torvale {

std::string CellGrid::Cell(int row, int column) const {
    return Inside(row, column) ? GetCell(rows_, column, row) : std::string();
}

int CellGrid::K(int row, int column) const {
    if (row < 0 || row >= rowCount_)
        return -1;
    if (!Inside(row, column))
        return KindEmpty;
    const FieldList fields = SplitFields(Cell(row, column), '@');
    return fields.empty() ? KindEmpty : TryStrToInt(fields[0]).value_or(KindEmpty);
}

bool CellGrid::V(int row, int column) const {
    return Inside(row, column) && HasVerticalLink(Cell(row, column));
}

std::string CellGrid::Operand(int row, int column, int n) const {
    const FieldList fields = SplitFields(Cell(row, column), '@');
    if (fields.size() < 3)
        return {};
    const FieldList slots = SplitFields(fields[2], '&');
    return n >= 0 && n < static_cast<int>(slots.size()) ? slots[n] : std::string();
}

} // namespace torvale
